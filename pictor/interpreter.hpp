// interpreter.hpp: the icon program interpreter's two builds and its byte
// helpers.
#ifndef PICTOR_INTERPRETER_HPP
#define PICTOR_INTERPRETER_HPP

#include <cstddef>
#include <cstdint>

#include "pictor/fileicon_records.hpp"

namespace pictor_interp {

// The drawing and the no-drawing build (slots of the render switches).
int drawingInterpret(fiFileIconDB *db, unsigned char *code, void *data, char *strings);
int noDrawInterpret(fiFileIconDB *db, unsigned char *code, void *data, char *strings);

// Called for an opcode of 101 or more; the default prints the message and
// ends the process with status -1.  When a replacement returns, the run
// ends with 0.
extern void (*undefinedOpcode)(void);
// Instructions one run may execute before it ends with 0 (a program that
// loops forever cannot hang its caller).
extern unsigned long stepLimit;

// Float to 32-bit integer toward zero; 0 for NaN and outside the range.
int32_t bitpat(float f);
// Big-endian signed 16-bit and 32-bit values.
int getshort(const unsigned char *p);
int32_t getlong(const unsigned char *p);
// Reads count bytes at offset of fd: -1 failed, 1 fewer bytes, 0 all.
int getnum(int fd, long offset, unsigned char *buffer, size_t count);

}  // namespace pictor_interp

#endif
