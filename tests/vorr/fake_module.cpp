// A fake protocol module for the tests.  Built several times:
//   FAKE_SCHEME "name"  the scheme its objects serve (getScheme)
//   FAKE_NULL_OBJECT    its "constructor" returns no object
//   FAKE_NO_CONSTRUCTOR it has no "constructor" at all
// Every call is logged in fake_control (fake_module.h), which also scripts
// the results, error codes and descriptor list.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/vorrutil/vorr_protocol.h"
#include "tests/vorr/fake_module.h"

extern "C" {
__attribute__((visibility("default"))) FakeControl fake_control = {
    0, 0, 0, 0, 0, 0, 0, {{VORR_FD_END, 0}}, 0, "", "", 0, nullptr, "", ""};
}

namespace {

void logf(const char *format, ...) __attribute__((format(printf, 1, 2)));

void logf(const char *format, ...) {
  size_t used = std::strlen(fake_control.log);
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(fake_control.log + used, sizeof fake_control.log - used, format, ap);
  va_end(ap);
}

int headers(VorrAttrs *a) { return a ? a->CountHeaders() : -1; }

class FakeProtocol : public VorrProtocol {
 public:
  FakeProtocol() {
    fds = fake_control.fds;
    ++fake_control.constructed;
  }
  ~FakeProtocol() override {
    ++fake_control.destroyed;
    logf("dtor\n");
  }
  int Open(const char *url, VorrAttrs *attrs, const char *extra, int flags) override {
    ++fake_control.opens;
    fake_control.last_flags = flags;
    std::snprintf(fake_control.last_url, sizeof fake_control.last_url, "%s", url ? url : "(null)");
    std::snprintf(fake_control.last_extra, sizeof fake_control.last_extra, "%s", extra ? extra : "(null)");
    fake_control.last_attrs = attrs;
    fake_control.last_header_count = headers(attrs);
    char *v = nullptr;
    std::snprintf(fake_control.last_test_header, sizeof fake_control.last_test_header, "%s",
                  attrs && attrs->FindHeader("X-Test", v) == 0 ? v : "");
    logf("Open %s %d\n", fake_control.last_url, flags);
    error = fake_control.open_error;
    return fake_control.open_result;
  }
  int done() {
    error = fake_control.op_error;
    return fake_control.op_result;
  }
  int ReadHeaders(VorrAttrs *attrs) override {
    logf("ReadHeaders\n");
    if (attrs) attrs->StoreHeader("X-Fake: yes");
    return done();
  }
  int ReadData(char *buffer, int length) override {
    logf("ReadData %d\n", length);
    if (buffer && length > 0) std::memset(buffer, 'f', static_cast<size_t>(length));
    return done();
  }
  int WriteData(const char *data, int length) override {
    logf("WriteData %.*s %d\n", length > 0 ? length : 0, data ? data : "", length);
    return done();
  }
  int SetSeparator(const char *separator) override {
    logf("SetSeparator %s\n", separator ? separator : "(null)");
    return done();
  }
  int ReadHeadersMulti(VorrAttrs *attrs) override {
    logf("ReadHeadersMulti %d\n", headers(attrs));
    return done();
  }
  int ReadDataMulti(char *, int length) override {
    logf("ReadDataMulti %d\n", length);
    return done();
  }
  int WriteHeadersMulti(VorrAttrs *attrs) override {
    logf("WriteHeadersMulti %d\n", headers(attrs));
    return done();
  }
  int WriteDataMulti(const char *data, int length, int last) override {
    logf("WriteDataMulti %.*s %d %d\n", length > 0 ? length : 0, data ? data : "", length, last);
    return done();
  }
  int Abort(int how) override {
    logf("Abort %d\n", how);
    return done();
  }
  const char *getScheme() override { return FAKE_SCHEME; }
};

}  // namespace

#ifndef FAKE_NO_CONSTRUCTOR
extern "C" __attribute__((visibility("default"))) VorrProtocol *constructor(void) {
#ifdef FAKE_NULL_OBJECT
  logf("constructor\n");
  return nullptr;
#else
  return new FakeProtocol;
#endif
}
#endif
