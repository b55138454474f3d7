// The scripted MPEG-1 decoder of tests: every call handed to the script.
#include "platform/compression/mpeg1_decoders.hpp"

namespace cl_mpeg1 {
namespace {

class Scripted final : public Decoder {
public:
  explicit Scripted(const CLtestScript &s) : s_(s) {}

  int read_header(int size, const void *header, std::string *error) override {
    return result(s_.readHeader ? s_.readHeader(s_.user, size, header) : 0, error);
  }
  int get(int param, int *value, std::string *error) override {
    if (!s_.getParam)
      return 1;
    return result(s_.getParam(s_.user, param, value), error);
  }
  int set(int param, int value, std::string *error) override {
    if (!s_.setParam)
      return 1;
    return result(s_.setParam(s_.user, param, value), error);
  }
  int create_buf(int blocks, int blockSize, void **buffer, std::string *error) override {
    if (Decoder::create_buf(blocks, blockSize, buffer, error) < 0)
      return -1;
    const int rc = s_.createBuf ? s_.createBuf(s_.user, blocks, blockSize) : 0;
    if (rc < 0)
      *error = s_.message ? s_.message : "scripted failure";
    return rc;
  }
  int update_head(int amount, std::string *error) override {
    if (Decoder::update_head(amount, error) < 0)
      return -1;
    return result(s_.updateHead ? s_.updateHead(s_.user, amount) : 0, error);
  }
  int decompress(int count, void *destination, const Geometry &, std::string *error) override {
    ring.fill = 0;
    return result(s_.decompress ? s_.decompress(s_.user, count, ring.data, destination) : 0, error);
  }

private:
  int result(int rc, std::string *error) {
    if (rc < 0) {
      *error = s_.message ? s_.message : "scripted failure";
      return -1;
    }
    return rc > 0 ? 0 : rc;
  }
  CLtestScript s_;
};

}  // namespace

Decoder *make_scripted(const CLtestScript &script) { return new Scripted(script); }

}  // namespace cl_mpeg1
