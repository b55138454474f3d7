// database_internal.hpp: constants and helpers shared by the loader and the
// decoder of compiled file-type databases.
#ifndef PICTOR_DATABASE_INTERNAL_HPP
#define PICTOR_DATABASE_INTERNAL_HPP

#include <cstddef>
#include <cstdint>

#include "pictor/fileicon_records.hpp"

namespace pictor_db {

constexpr size_t kHeaderSize = 64;
constexpr int kDbSlots = 20;
// Error codes reported through setoserror.
constexpr int kNameMissing = 22;
constexpr int kNotDb = 135;
constexpr int kNotDatabase = 136;
constexpr int kRefusedRecord = 137;
constexpr int kNotInstance = 138;
constexpr int kNotStringList = 139;
constexpr int kNotConversion = 140;
constexpr int kNotCommand = 141;

// The shared databases; a database loaded while all are taken is unshared.
extern fiFileIconDB *dbArray[kDbSlots];
// Called with a database about to be freed (caches of other parts that
// refer to it drop their entries).
using FreeHook = void (*)(fiFileIconDB *);
extern FreeHook freeHooks[4];

// Big-endian 32-bit word.
uint32_t be32(const unsigned char *p);

}  // namespace pictor_db

#endif
