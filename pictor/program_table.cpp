// program_table.cpp: pictor_db::programs, noteProgram, dropPrograms, extentOf.
#include "pictor/program_table.hpp"

namespace pictor_db {

ProgramTable &programs(fiFileIconDB *db) {
  if (!db->programs) db->programs = new ProgramTable;
  return *static_cast<ProgramTable *>(db->programs);
}

void noteProgram(fiFileIconDB *db, const unsigned char *code, size_t codeLen, const void *data,
                 size_t dataLen, const char *strings, size_t stringsLen) {
  if (!code) return;
  ProgramExtent &e = programs(db).byCode[code];
  e.codeLen = codeLen;
  e.data = data;
  e.dataLen = data ? dataLen : 0;
  e.strings = strings;
  e.stringsLen = strings ? stringsLen : 0;
  if (data) programs(db).dataLen[data] = dataLen;
  if (strings) programs(db).stringsLen[strings] = stringsLen;
}

void dropPrograms(fiFileIconDB *db) {
  delete static_cast<ProgramTable *>(db->programs);
  db->programs = nullptr;
}

ProgramExtent extentOf(fiFileIconDB *db, const unsigned char *code, const void *data,
                       const char *strings) {
  ProgramExtent out;
  if (db && db->programs) {
    auto &m = static_cast<ProgramTable *>(db->programs)->byCode;
    auto it = m.find(code);
    if (it != m.end()) {
      out.codeLen = it->second.codeLen;
      if (data == it->second.data) out.dataLen = it->second.dataLen;
      if (strings == it->second.strings) out.stringsLen = it->second.stringsLen;
    }
    // A data area or pool recorded by another of the database's programs
    // (one type's code run with another type's records, or a code block two
    // types share) keeps its bounds: only a caller's own buffer is unchecked.
    const ProgramTable &t = *static_cast<ProgramTable *>(db->programs);
    if (data && out.dataLen == SIZE_MAX) {
      auto d = t.dataLen.find(data);
      if (d != t.dataLen.end()) out.dataLen = d->second;
    }
    if (strings && out.stringsLen == SIZE_MAX) {
      auto p = t.stringsLen.find(strings);
      if (p != t.stringsLen.end()) out.stringsLen = p->second;
    }
  }
  out.data = data;
  out.strings = strings;
  if (!data) out.dataLen = 0;
  if (!strings) out.stringsLen = 0;
  return out;
}

}  // namespace pictor_db
