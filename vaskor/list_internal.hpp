// Internal: the count of node steps the list cursor walks, for white-box
// tests that check in-order access costs one step per call.
#ifndef VASKOR_LIST_INTERNAL_HPP
#define VASKOR_LIST_INTERNAL_HPP

namespace vaskor_list {

// Node steps walked by genericList::index on this thread so far.
unsigned long long index_steps();

}  // namespace vaskor_list

#endif
