// Vorr: Vorr, ~Vorr, Open, getFdSelectOn.
#include "vorr/Vorr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/vorrutil/vorr_modules.h"
#include "platform/vorrutil/vorr_url.h"

Vorr::Vorr() : protocol(nullptr), url(nullptr) {}

Vorr::~Vorr() {
  delete protocol;
  std::free(url);
}

int Vorr::Open(const char *text, const VorrAttrs *attrs, const char *extra, int flags) {
  VorrAttrs headers(nullptr);
  VorrParsedUrl parsed;
  if (!text) {
    error = VORR_ERR_BAD_URL;
    return -1;
  }

  // Complete and canonicalise.
  parsed.Parse(text);
  char *canonical;
  if (!parsed.scheme) {
    char *full = nullptr;
    if (asprintf(&full, "%s://%s", defScheme, text) < 0) {
      error = VORR_ERR_BAD_URL;
      return -1;
    }
    canonical = VorrCanonicalizeUrl(full);
    std::free(full);
  } else {
    canonical = VorrCanonicalizeUrl(text);
  }
  std::free(url);
  url = canonical;
  if (!url) {
    error = VORR_ERR_BAD_URL;
    return -1;
  }
  const char *colon = std::strchr(url, ':');
  if (!colon) {
    error = VORR_ERR_BAD_URL;
    return -1;
  }
  size_t schemeLength = static_cast<size_t>(colon - url);

  // The protocol object: reused while it serves the scheme.
  const char *served = protocol ? protocol->getScheme() : nullptr;
  if (!served || std::strncmp(served, url, schemeLength) != 0) {
    delete protocol;
    protocol = nullptr;
    void *symbol = VorrFetchSymbolFromDSO(url, "constructor");
    if (!symbol) {
      error = VORR_ERR_BAD_URL;
      return -1;
    }
    protocol = reinterpret_cast<VorrProtocolConstructor>(symbol)();
    if (!protocol) {
      error = VORR_ERR_NO_OBJECT;
      return -1;
    }
  }
  if (attrs) headers = *attrs;

  // The proxy, unless the caller asked for none.
  char *target = nullptr;
  if (!(flags & VORR_FLAG_NO_PROXY)) {
    char *proxy = VorrGetProxyUrl(url);
    if (!proxy) {
      flags |= VORR_FLAG_NO_PROXY;
    } else {
      char *server = nullptr;
      int port = 0;
      if (VorrGetServerAndPortFromUrl(url, &server, &port) != 0) {
        std::free(proxy);
        error = VORR_ERR_BAD_URL;
        return -1;
      }
      if (VorrGetInit(VorrResProxyApplies, &server)) {
        if (asprintf(&target, "%s%s", proxy, url) < 0) {
          std::free(server);
          std::free(proxy);
          error = VORR_ERR_BAD_URL;
          return -1;
        }
        flags &= ~VORR_FLAG_NO_PROXY;
      } else {
        flags |= VORR_FLAG_NO_PROXY;
      }
      std::free(server);
      std::free(proxy);
    }
  }

  int result = protocol->Open(target ? target : url, &headers, extra, flags);
  std::free(target);
  std::free(url);
  url = nullptr;
  error = protocol->error;
  return result;
}

VorrFdSelect *Vorr::getFdSelectOn() const {
  if (!protocol) return nullptr;
  size_t kept = 0;
  const VorrFdSelect *fds = protocol->fds;
  if (fds)
    for (const VorrFdSelect *p = fds; p->fd != VORR_FD_END; ++p)
      if (p->fd > 0 && p->events != 0) ++kept;
  VorrFdSelect *out = static_cast<VorrFdSelect *>(std::malloc((kept + 1) * sizeof *out));
  if (!out) return nullptr;
  size_t i = 0;
  if (fds)
    for (const VorrFdSelect *p = fds; p->fd != VORR_FD_END; ++p)
      if (p->fd > 0 && p->events != 0) out[i++] = *p;
  out[i].fd = VORR_FD_END;
  out[i].events = 0;
  return out;
}
