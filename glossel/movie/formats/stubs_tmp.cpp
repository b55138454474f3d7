#include "glossel/movie/formats/format_io.hpp"
extern "C" {
int __mvReadQel1(mvStream *, mvMovie **) { __mvSetErrno(MV_ERR_BAD_FILE); return -1; }
int __mvReadQel2(mvStream *, mvMovie **) { __mvSetErrno(MV_ERR_BAD_FILE); return -1; }
int __mvReadQelOld(mvStream *, int, mvMovie **) { __mvSetErrno(MV_ERR_BAD_FILE); return -1; }
}
