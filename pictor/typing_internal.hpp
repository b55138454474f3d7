// typing_internal.hpp: hidden calls of file typing and type attributes: the
// name cache, the lookup by name, the ELF tag readers, and the command and
// list helpers behind the attribute calls.
#ifndef PICTOR_TYPING_INTERNAL_HPP
#define PICTOR_TYPING_INTERNAL_HPP

#include "pictor/fileicon_records.hpp"

namespace pictor_typing {

constexpr int kNameCacheSlots = 10;
// Types found by name, most recently used first, and their databases; an
// empty slot ends the used part.
extern fiType *typeNameCache[kNameCacheSlots];
extern fiFileIconDB *dbRefCache[kNameCacheSlots];

}  // namespace pictor_typing

// The type of that name or alias in db (NULL: every loaded database, in
// slot order), through the name cache.  NULL when not found; 135 for a
// handle that is no database, 22 for a NULL or empty name.
fiType *_fiIconTypeFromTypeName(fiFileIconDB *db, const char *name);

// 1 when the first length bytes are a 32-bit (at least 52 bytes, class 1)
// or 64-bit (at least 64 bytes, class 2) ELF header.
int isElf32Executable(const unsigned char *bytes, int length);
int isElf64Executable(const unsigned char *bytes, int length);
// The executable tag of an ELF file: 1 with *tag set, 0 when the file has
// none or is cut short.  Both move the descriptor's offset.
int getElf32Tag(int fd, int *tag);
int getElf64Tag(int fd, int *tag);

// Effective attribute of kind 3-7 (string), 9, 14 (command lists) or 15
// (the map list) of a valid instance; NULL for other kinds.
void *_fiGetCommand(IconInstance *icon, int kind);
// Overrides a standard string (kinds 3-7, name unused) or sets an entry of
// the auxiliary commands (9) or variable definitions (14) of the instance.
// The new effective string or the instance's list; NULL when refused.
void *_fiUpdateCommand(IconInstance *icon, int kind, const char *name, const char *value);
// Copies a string list (kStringList) or command list (kCommand) with its
// strings; frees such a copy.  Both stop at a node already freed.
void *_fiDupStructure(const void *list, int isCommandList);
void _fiFreeStructure(void *list, int isCommandList);

#endif
