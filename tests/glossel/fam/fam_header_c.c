/* fam.h compiles as C; the layout C sees is the one C++ sees. */
#include <stddef.h>

#include "glossel/fam/fam.h"

size_t fam_test_c_connection_size(void) { return sizeof(FAMConnection); }
size_t fam_test_c_event_size(void) { return sizeof(FAMNotification); }
size_t fam_test_c_name_offset(void) { return offsetof(FAMNotification, name); }
size_t fam_test_c_code_offset(void) { return offsetof(FAMNotification, code); }
/* The C functions link from C. */
int fam_test_c_debug_level(void) { return FAMDebugLevel(NULL, 3); }
