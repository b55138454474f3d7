/* The C binding, driven from C: the life cycle of a handle against the
 * fake protocol module, the transfers with and without protocol object,
 * the header store and the URL helpers.  Prints each failed check and
 * exits non-zero when any failed. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "cvorr/cvorr.h"
#include "tests/vorr/fake_module.h"

static int failures;

#define CHECK(cond)                                                   \
  do {                                                                \
    if (!(cond)) {                                                    \
      fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #cond); \
      ++failures;                                                     \
    }                                                                 \
  } while (0)
#define CHECK_STR(got, want) CHECK((got) != NULL && strcmp((got), (want)) == 0)

static char table_path[64];
static FakeControl *control;
static void *module;

static void set_up(void) {
  strcpy(table_path, "/tmp/cvorr_test_XXXXXX");
  int fd = mkstemp(table_path);
  if (fd < 0) exit(2);
  FILE *f = fdopen(fd, "w");
  fprintf(f, "fake %s\nnullobj %s\n", FAKE_MODULE_FAKE, FAKE_MODULE_NULLOBJ);
  fclose(f);
  setenv("VORRUTIL_MODULES", table_path, 1);
  unsetenv("fake_proxy");
  /* The binding's loader opens the same file and so the same module. */
  module = dlopen(FAKE_MODULE_FAKE, RTLD_NOW | RTLD_LOCAL);
  if (!module || !(control = dlsym(module, "fake_control"))) exit(2);
}

static void reset_control(void) {
  memset(control->log, 0, sizeof control->log);
  control->op_result = 0;
  control->op_error = 0;
}

static void life_cycle(void) {
  cVorrHandle h = cVorrNew();
  CHECK(h != NULL);
  CHECK(cVorrGetVorrErrno(h) == 0);
  cVorrAttrsHandle req = cVorrAttrsNew();
  CHECK(cVorrStoreHeaderStr(req, VorrAttrUserAgent, "ctest") == 0);
  reset_control();
  control->open_result = 0;
  control->open_error = 0;
  CHECK(cVorrOpen(h, "fake://Host/a/../b", req, "x", 0) == 0);
  CHECK_STR(control->last_url, "fake://host/b");
  CHECK(control->last_header_count == 1);
  CHECK_STR(control->last_extra, "x");

  control->op_result = 12;
  control->op_error = 42;
  char buf[16];
  CHECK(cVorrReadData(h, buf, 16) == 12);
  CHECK(cVorrGetVorrErrno(h) == 42);
  CHECK(buf[0] == 'f');

  /* Every transfer reaches its slot with its arguments. */
  control->op_result = 1;
  control->op_error = 0;
  cVorrAttrsHandle resp = cVorrAttrsNew();
  CHECK(cVorrReadHeaders(h, resp) == 1);
  char *v = NULL;
  CHECK(cVorrFindHeaderStrStr(resp, "x-fake", &v) == 0);
  CHECK_STR(v, "yes");
  CHECK(cVorrWriteData(h, "abc", 3) == 1);
  CHECK(cVorrSetSeparator(h, "--sep") == 1);
  CHECK(cVorrReadHeadersMulti(h, resp) == 1);
  CHECK(cVorrReadDataMulti(h, buf, 8) == 1);
  CHECK(cVorrWriteHeadersMulti(h, req) == 1);
  CHECK(cVorrWriteDataMulti(h, "xy", 2, 1) == 1);
  control->op_error = 9;
  CHECK(cVorrAbort(h, 7) == 1);
  CHECK(cVorrGetVorrErrno(h) == 9);

  /* A null store: 1023 without calling the module. */
  size_t before = strlen(control->log);
  CHECK(cVorrReadHeaders(h, NULL) == -1);
  CHECK(cVorrGetVorrErrno(h) == 1023);
  CHECK(strlen(control->log) == before);

  VorrFdSelect script[] = {{0, 1}, {5, 0}, {6, 1}, {VORR_FD_END, 0}};
  memcpy(control->fds, script, sizeof script);
  VorrFdSelect *fds = cVorrGetFdSelectOn(h);
  CHECK(fds != NULL && fds[0].fd == 6 && fds[0].events == 1 && fds[1].fd == VORR_FD_END);
  free(fds);
  control->fds[0].fd = VORR_FD_END;

  int destroyed = control->destroyed;
  CHECK(cVorrClose(h) == 0);
  CHECK(control->destroyed == destroyed + 1);
  CHECK(cVorrClose(h) == 0); /* nothing left to release */
  CHECK(control->destroyed == destroyed + 1);
  CHECK(cVorrGetFdSelectOn(h) == NULL);
  CHECK_STR(control->log,
            "Open fake://host/b 4\nReadData 16\nReadHeaders\nWriteData abc 3\n"
            "SetSeparator --sep\nReadHeadersMulti 1\nReadDataMulti 8\n"
            "WriteHeadersMulti 1\nWriteDataMulti xy 2 1\nAbort 7\ndtor\n");

  /* Closed, the handle opens again with a new protocol object. */
  int constructed = control->constructed;
  CHECK(cVorrOpen(h, "fake://h/", NULL, NULL, 0) == 0);
  CHECK(control->constructed == constructed + 1);
  CHECK(cVorrClose(h) == 0);
  cVorrDestroy(h);
  cVorrAttrsDestroy(req);
  cVorrAttrsDestroy(resp);
  cVorrAttrsDestroy(NULL);
}

static void without_protocol_object(void) {
  cVorrHandle h = cVorrNew();
  char buf[4];
  cVorrAttrsHandle a = cVorrAttrsNew();
  CHECK(cVorrOpen(h, "gopher://h/", NULL, NULL, 0) == -1);
  CHECK(cVorrGetVorrErrno(h) == 1015);
  CHECK(cVorrReadHeaders(h, NULL) == -1);
  CHECK(cVorrReadHeaders(h, a) == -1);
  CHECK(cVorrReadData(h, buf, 4) == -1);
  CHECK(cVorrWriteData(h, "a", 1) == -1);
  CHECK(cVorrSetSeparator(h, "s") == -1);
  CHECK(cVorrReadHeadersMulti(h, a) == -1);
  CHECK(cVorrReadDataMulti(h, buf, 4) == -1);
  CHECK(cVorrWriteHeadersMulti(h, a) == -1);
  CHECK(cVorrWriteDataMulti(h, "a", 1, 0) == -1);
  CHECK(cVorrAbort(h, 0) == -1);
  CHECK(cVorrGetVorrErrno(h) == 1015);
  CHECK(cVorrOpen(h, "nullobj://h/", NULL, NULL, 0) == -1);
  CHECK(cVorrGetVorrErrno(h) == 1014);
  CHECK(cVorrClose(h) == 0); /* releases the URL the failed Open left */
  cVorrDestroy(h);
  cVorrAttrsDestroy(a);
}

static void header_store(void) {
  cVorrAttrsHandle a = cVorrAttrsNew();
  long n = 0;
  char *v = NULL;
  CHECK(cVorrStoreHeaderLong(a, VorrAttrContentLength, 1234) == 0);
  CHECK(cVorrStoreHeaderStr(a, VorrAttrContentType, "text/plain") == 0);
  CHECK(cVorrStoreHeaderRaw(a, "X-Other:  value \r\n") == 0);
  CHECK(cVorrStoreHeaderStr(a, VorrAttrLocation, "a\r\nInjected: 1") == -1);
  CHECK(cVorrStoreHeaderRaw(a, "no colon") == -1);
  CHECK(cVorrCountHeaders(a) == 3);
  CHECK(cVorrFindHeaderLong(a, VorrAttrContentLength, &n) == 0 && n == 1234);
  CHECK(cVorrFindHeaderLong(a, VorrAttrContentType, &n) == -1);
  CHECK(cVorrFindHeaderStr(a, VorrAttrContentType, &v) == 0);
  CHECK_STR(v, "text/plain");
  CHECK(cVorrFindHeaderStrStr(a, "X-OTHER", &v) == 0);
  CHECK_STR(v, "value");
  int length = 0;
  char *text = NULL;
  CHECK(cVorrOutputHeaders(a, &length, &text) == 0);
  CHECK_STR(text, "Content-Length: 1234\r\nContent-Type: text/plain\r\nX-Other: value\r\n");
  CHECK(text && length == (int)strlen(text));
  free(text);
  cVorrClear(a);
  CHECK(cVorrCountHeaders(a) == 0);
  cVorrAttrsDestroy(a);
}

static void url_helpers(void) {
  const char *raw = "a b/c?d=é&%";
  char *enc = cVorrUrlEncode(raw);
  CHECK_STR(enc, "a%20b%2Fc%3Fd%3D%C3%A9%26%25");
  char *dec = cVorrUrlDecode(enc);
  CHECK_STR(dec, raw);
  free(enc);
  free(dec);

  /* RFC 1123 times against the C library's own conversion. */
  long samples[] = {0, 784111777L, 951782400L, 4102444799L, -86400L};
  for (size_t i = 0; i < sizeof samples / sizeof *samples; ++i) {
    time_t t = (time_t)samples[i];
    struct tm tm;
    char want[64];
    gmtime_r(&t, &tm);
    static const char *days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    snprintf(want, sizeof want, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[tm.tm_wday], tm.tm_mday,
             months[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    char *got = cVorrInt2HTTPTime(samples[i]);
    CHECK_STR(got, want);
    CHECK(cVorrHTTPTime2Int(got) == samples[i]);
    free(got);
  }
  CHECK(cVorrHTTPTime2Int("Sun, 06 Nov 1994 08:49:37 GMT") == 784111777L);
  CHECK(cVorrHTTPTime2Int("Sunday, 06-Nov-94 08:49:37 GMT") == -1);

  CHECK(cVorrIsReserved('/') != 0);
  CHECK(cVorrIsReserved('a') == 0);
  CHECK(cVorrIsReserved(0x100 + '/') != 0); /* only the low 8 bits count */
  CHECK(cVorrIsReserved(0x100 + 'a') == 0);
  CHECK(cVorrIsReserved(0x3a00 + '-') == 0);

  char *s = cVorrBasicAuth("Aladdin", "open sesame");
  CHECK_STR(s, "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
  free(s);
  s = cVorrBasicAuthPass("Aladdin:open sesame");
  CHECK_STR(s, "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
  free(s);

  s = cVorrCanonicalizeUrl("HTTP://Ex.COM/a/./b/../c");
  CHECK_STR(s, "http://ex.com/a/c");
  free(s);
  s = cVorrResolveUrl("http://a/b/c/d;p?q", "../g");
  CHECK_STR(s, "http://a/b/g");
  free(s);
  s = cVorrGetUrlPath("http://a/b/c?q");
  CHECK_STR(s, "/b/c");
  free(s);
  char *server = NULL;
  int port = 0;
  CHECK(cVorrGetServerAndPortFromUrl("https://Host.Example/x", &server, &port) == 0);
  CHECK_STR(server, "host.example");
  CHECK(port == 443);
  free(server);
  s = cVorrGetMimeType("Text/HTML; charset=utf-8", VorrMediaSubtype);
  CHECK_STR(s, "html");
  free(s);
  char *boundary = NULL;
  CHECK(cVorrIsMultipart("multipart/mixed; boundary=\"b1\"", &boundary) != 0);
  CHECK_STR(boundary, "b1");
  free(boundary);
  s = cVorrGetContentTypeMulti("text/html, image/png", 1);
  CHECK_STR(s, "image/png");
  free(s);
  s = cVorrGetSupportedProtocols();
  CHECK_STR(s, "fake nullobj");
  free(s);
}

int main(void) {
  set_up();
  life_cycle();
  without_protocol_object();
  header_store();
  url_helpers();
  CHECK(cVorrEnd() == 0);
  dlclose(module);
  unlink(table_path);
  if (failures) fprintf(stderr, "%d checks failed\n", failures);
  return failures ? 1 : 0;
}
