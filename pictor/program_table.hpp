// program_table.hpp: the extents of every program a database decoded (code,
// data area and string pool lengths), so that the interpreter, which is
// handed only the three pointers, can keep each run inside its records.
#ifndef PICTOR_PROGRAM_TABLE_HPP
#define PICTOR_PROGRAM_TABLE_HPP

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "pictor/fileicon_records.hpp"

namespace pictor_db {

// A program's records; a length of SIZE_MAX means "not known" (a program
// the caller built itself and vouches for).
struct ProgramExtent {
  size_t codeLen = SIZE_MAX;
  const void *data = nullptr;
  size_t dataLen = SIZE_MAX;
  const char *strings = nullptr;
  size_t stringsLen = SIZE_MAX;
};

struct ProgramTable {
  std::unordered_map<const unsigned char *, ProgramExtent> byCode;
  // Every recorded data area and pool with its length, whichever program
  // recorded it (two types may share one code block).
  std::unordered_map<const void *, size_t> dataLen;
  std::unordered_map<const char *, size_t> stringsLen;
};

// The table of a database, made on first use.
ProgramTable &programs(fiFileIconDB *db);
// Records a program's code length and its data area and pool.
void noteProgram(fiFileIconDB *db, const unsigned char *code, size_t codeLen, const void *data,
                 size_t dataLen, const char *strings, size_t stringsLen);
// Drops the table (the database is being freed).
void dropPrograms(fiFileIconDB *db);
// The extent of a program run with these data and pool pointers: the
// recorded lengths where the pointers are the recorded ones, 0 for a NULL
// pointer, unknown (SIZE_MAX) for a buffer of the caller's own.
ProgramExtent extentOf(fiFileIconDB *db, const unsigned char *code, const void *data,
                       const char *strings);

}  // namespace pictor_db

#endif
