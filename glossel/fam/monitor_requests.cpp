// The watch and request-control calls: FAMMonitorFile, FAMMonitorDirectory,
// FAMMonitorFile2, FAMMonitorDirectory2, FAMMonitorCollection, FAMMonitor,
// FAMSuspendMonitor, FAMResumeMonitor and FAMCancelMonitor.
#include "glossel/fam/fam.h"

#include <syslog.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "glossel/fam/connection_state.hpp"
#include "glossel/fam/request_table.hpp"
#include "glossel/fam/wire_codec.hpp"

namespace glossel_fam {

namespace {

void (*g_alertHook)(const char *) = nullptr;

void alert(const char *text) {
  if (g_alertHook != nullptr)
    g_alertHook(text);
  else
    syslog(LOG_ALERT, "%s", text);
}

// Takes the next request number into *request and checks the path: 0, or
// -1 with errno.
int numberAndCheck(const char *path, FAMRequest *request) {
  if (request == nullptr) {
    errno = EINVAL;
    return -1;
  }
  request->reqnum = takeRequestNumber();
  if (path == nullptr) {
    errno = EINVAL;
    return -1;
  }
  if (std::strlen(path) > FAM_PATH_MAX) {
    alert("path too long\n");
    errno = ENAMETOOLONG;
    return -1;
  }
  return 0;
}

int uid() { return static_cast<int>(getuid()); }

int control(FAMConnection *connection, const FAMRequest *request, char letter) {
  if (request == nullptr) {
    errno = EINVAL;
    return -1;
  }
  sendMessage(connection, requestControl(letter, request->reqnum, uid(), static_cast<int>(getgid())));
  return 0;
}

}  // namespace

void setAlertHook(void (*hook)(const char *text)) { g_alertHook = hook; }

}  // namespace glossel_fam

int FAMMonitor(FAMConnection *connection, const char *path, FAMRequest *request, void *userData,
               char letter) {
  if (request == nullptr || path == nullptr) {
    errno = EINVAL;
    return -1;
  }
  glossel_fam::storeRequest(request->reqnum, userData);
  glossel_fam::sendMessage(connection,
                           glossel_fam::watchRequest(letter, request->reqnum, glossel_fam::uid(),
                                                     glossel_fam::processGroups(), path));
  return 0;
}

extern "C" {

int FAMMonitorFile(FAMConnection *connection, const char *path, FAMRequest *request,
                   void *userData) {
  if (glossel_fam::numberAndCheck(path, request) != 0) return -1;
  FAMMonitor(connection, path, request, userData, 'W');
  return 0;
}

int FAMMonitorDirectory(FAMConnection *connection, const char *path, FAMRequest *request,
                        void *userData) {
  if (glossel_fam::numberAndCheck(path, request) != 0) return -1;
  FAMMonitor(connection, path, request, userData, 'M');
  return 0;
}

int FAMMonitorFile2(FAMConnection *connection, const char *path, FAMRequest *request) {
  if (request == nullptr) return 0;
  FAMMonitor(connection, path, request, reinterpret_cast<void *>(static_cast<intptr_t>(request->reqnum)),
             'W');
  return 0;
}

int FAMMonitorDirectory2(FAMConnection *connection, const char *path, FAMRequest *request) {
  if (request == nullptr) return 0;
  FAMMonitor(connection, path, request, reinterpret_cast<void *>(static_cast<intptr_t>(request->reqnum)),
             'M');
  return 0;
}

int FAMMonitorCollection(FAMConnection *connection, const char *path, FAMRequest *request,
                         void *userData, int depth, const char *mask) {
  if (glossel_fam::numberAndCheck(path, request) != 0) return -1;
  if (userData != nullptr) glossel_fam::storeRequest(request->reqnum, userData);
  glossel_fam::sendMessage(connection, glossel_fam::collectionRequest(
                                           request->reqnum, glossel_fam::uid(),
                                           glossel_fam::processGroups(), path, depth, mask));
  return 0;
}

int FAMSuspendMonitor(FAMConnection *connection, const FAMRequest *request) {
  return glossel_fam::control(connection, request, 'S');
}

int FAMResumeMonitor(FAMConnection *connection, const FAMRequest *request) {
  return glossel_fam::control(connection, request, 'U');
}

int FAMCancelMonitor(FAMConnection *connection, const FAMRequest *request) {
  return glossel_fam::control(connection, request, 'C');
}

}  // extern "C"
