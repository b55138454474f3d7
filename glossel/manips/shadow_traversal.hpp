// glossel_manips::ShadowTraversal (hidden): marks a shadow kit as being
// traversed for the length of one action override, so that a shadow placed
// inside its own shadowed object, reached again through that object, can
// tell and do nothing instead of traversing itself without end.
#ifndef GLOSSEL_MANIPS_SHADOW_TRAVERSAL_HPP
#define GLOSSEL_MANIPS_SHADOW_TRAVERSAL_HPP

namespace glossel_manips {

class ShadowTraversal {
public:
  explicit ShadowTraversal(int &depth) : depth_(depth), reentered_(depth > 0) { ++depth_; }
  ~ShadowTraversal() { --depth_; }
  ShadowTraversal(const ShadowTraversal &) = delete;
  ShadowTraversal &operator=(const ShadowTraversal &) = delete;
  // Whether the kit was already being traversed when this one began.
  bool reentered() const { return reentered_; }

private:
  int &depth_;
  bool reentered_;
};

}  // namespace glossel_manips

#endif
