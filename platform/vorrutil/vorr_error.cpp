// VorrError and VorrProtocol's own members; the count of live protocol
// objects that keeps VorrEnd from unloading code still in use.
#include "platform/vorrutil/module_table.hpp"
#include "platform/vorrutil/vorr_error.h"
#include "platform/vorrutil/vorr_protocol.h"

VorrError::VorrError() : error(0) {}

VorrError::~VorrError() {}

VorrProtocol::VorrProtocol() : fds(nullptr) { ++vorrutil_modules::live_protocols; }

VorrProtocol::~VorrProtocol() { --vorrutil_modules::live_protocols; }

int VorrProtocol::Reserved() { return -1; }
