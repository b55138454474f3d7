// fileicon_records.hpp: the run-time records of libpictor (fiFileIconDB,
// fiType, the list nodes, IconInstance, ColormapInfo, RenderSwitch, the
// gallery render table) and the internal calls between its parts.  Shared
// with libthumbra, which reads the instance, type and colormap records.
#ifndef PICTOR_FILEICON_RECORDS_HPP
#define PICTOR_FILEICON_RECORDS_HPP

#include <X11/Xlib.h>
#include <cstddef>
#include <cstdint>
#include <sys/stat.h>

#include "pictor/fileicon.h"

extern "C" {

// Tag texts of the record kinds; a freed record carries kFreedTag.
extern const char kDbTag[];        // "IconDB"
extern const char kTypeTag[];      // "Type"
extern const char kInstanceTag[];  // "IconInstance"
extern const char kStringListTag[];// "StringList"
extern const char kCommandTag[];   // "Command"
extern const char kConversionTag[];// "Conversion"
extern const char kFreedTag[];     // "Already freed!"

struct fiStringList {
  const char *tag;
  fiStringList *next;
  const char *string;
};

struct fiCommand {
  const char *tag;
  fiCommand *next;
  const char *name;
  const char *value;  // the "syntax" of a command
};

struct fiConversion {
  const char *tag;
  fiConversion *next;
  const char *source;
  const char *sink;
  uint32_t cost;  // the 4 bytes of record 41, big-endian as in the file
  const char *filter;
};

struct fiBuffer {
  const char *tag;
  fiBuffer *next;
  void *address;
  size_t length;
};

// One table-of-contents entry as it lies in the mapping (big-endian words:
// area 1 offset, area 2 offset, alias index << 16 | name checksum).
struct fiTOCEntry {
  unsigned char bytes[12];
};

// The X back-end's cached pixmap (or mask: the first five fields) of a type.
struct IconCacheEntry {
  Pixmap pixmap;
  int width;
  int height;
  int depth;
  uint32_t state;
  unsigned long background;
  float color0, color1, color2;
};

struct fiType {
  const char *tag;
  fiType *next;
  fiFileIconDB *db;
  int index;  // 1-based
  unsigned char typeValid;
  const fiTOCEntry *toc;
  unsigned char headerLoaded;
  const char *name;
  fiCommand *mapList;
  fiCommand *alias;
  unsigned char *matchCode;
  void *matchData;  // writable native copy of the record's cells
  uint32_t matchDataLen;
  char *matchStrings;
  uint32_t matchStringsLen;
  unsigned char detailLoaded;
  unsigned char *iconCode;
  void *iconData;
  uint32_t iconDataLen;
  char *iconStrings;
  uint32_t iconStringsLen;
  fiCommand *varDefinitions;
  fiCommand *auxCommands;
  fiStringList *superTypes;
  fiStringList *dropTypes;
  int specialFile;
  const char *stdStrings[5];  // kinds 3 to 7
  uint32_t word43;
  IconCacheEntry *pixmapCache;
  IconCacheEntry *maskCache;
  int useCount;
  // The library's own additions: the code record lengths.
  uint32_t matchCodeLen;
  uint32_t iconCodeLen;
};

struct fiFileIconDB {
  const char *tag;
  fiType *firstType;
  fiType *lastType;
  fiType *defaultType;
  unsigned char conversionsLoaded;
  fiConversion *firstConversion;
  fiConversion *lastConversion;
  fiBuffer *buffers;
  unsigned char *header;  // heap copy of the 64-byte header
  // drawing environment, filled by _fiFillIconDb
  uint32_t iconState;
  float iconColor0, iconColor1, iconColor2;
  // probe state of the file being typed
  unsigned char headBuf[512];
  int asciiCached;
  int asciiResult;
  int macTypeCached;
  int macCreatorCached;
  char macType[5];
  char macCreator[5];
  char *probePath;
  char *probeBaseName;
  int statOk;
  int headOk;
  int probeFd;
  int fdOpen;
  int notRegular;
  struct stat probeStat;
  int headLen;
  int elfTagFound;
  int isElf;
  int elfTag;
  char *dbPath;
  int refCount;
  // The library's own additions: the type array, its size, the mapping's
  // extent (every offset is checked against it) and the program table.
  fiType *types;
  uint32_t typeCount;
  const unsigned char *map;
  size_t mapLength;
  void *programs;  // pictor_db::ProgramTable
};

// Instance overrides (type attributes); all heap copies.
struct fiERules {
  fiCommand *auxCommands;
  fiCommand *varDefinitions;
  char *stdStrings[5];
};

struct GalleryViewRecord;

struct IconInstance {
  const char *tag;
  fiFileIconDB *db;
  intptr_t typeIndex;  // 1-based index; a fiType* during gallery calls
  uint32_t state;
  float color0, color1, color2;
  int defaultColors;
  GalleryViewRecord *galleryView;
  int galleryEnabled;
  fiERules *erules;
};

// The gallery's render table (exported by libthumbra as
// _fiGalleryRenderFuncs): six slots.
typedef int (*fiGalleryRenderXFunc)(IconInstance *, int x, int y, int w, int h, Display *,
                                    Drawable, Window, GC, int maskMode);
typedef Pixmap (*fiGalleryXMaskFunc)(IconInstance *, int w, int h, Display *, Drawable, GC);
typedef void (*fiGalleryFreeFunc)(IconInstance *);
struct GalleryRenderTable {
  fiGalleryRenderXFunc renderX;  // slot 0
  void (*unused1)(void);         // slot 1
  fiGalleryXMaskFunc xMask;      // slot 2
  fiGalleryFreeFunc freeView;    // slot 3
  fiGalleryFreeFunc freeX;       // slot 4
  fiGalleryFreeFunc freeExtra;   // slot 5
};

// Only the first field of a gallery view is read here.
struct GalleryViewRecord {
  GalleryRenderTable *renderTable;
};

struct ColormapInfo {
  ColormapInfo *next;
  Colormap colormap;
  XColor colors[16];
  int colorsQueried;
  int colormapType;
  Visual *visual;
  void *galleryData;
};

typedef int (*fiInterpretFunc)(fiFileIconDB *, unsigned char *, void *, char *);
struct RenderSwitch {
  fiInterpretFunc interpret;
  void (*drawIcon)(IconInstance *);
  void (*useIconCache)(int);
  void (*clearIconCache)(IconInstance *);
};

}  // extern "C"

// ---- internal calls (hidden) ----

// Decodes area 1 or 2 of a type, or (any other area, type NULL) the
// database's conversions.
void _myLoadTypeInfo(fiFileIconDB *db, fiType *type, int area);
// The resolved text of a catalogue reference ":cat:N:text", or s.
const char *parseIntlString(const char *s);
// 16-bit name checksum (sum of bytes modulo 65535), -1 for NULL or "".
int getCheckSum(const char *s);

// A new instance of a type, or NULL.
IconInstance *allocateIcon(fiType *type);
// The valid type of a live instance, or NULL.
fiType *_fiInstanceType(IconInstance *icon);
// Copies the instance's state and effective colours into its database.
void _fiFillIconDb(IconInstance *icon);
// 1 with *db and *type set for a valid instance, else 0 with both NULL.
int _fiGetIconInfo(IconInstance *icon, fiFileIconDB **db, fiType **type);
// Cache-bypass state bits (initially 0x7E).
extern unsigned int _fiDisabledCacheStates;
// The type whose icon program draws `type` (its own, else the default one).
fiType *_fiIconProgramType(fiType *type);
// The database's type of that name or alias (area 1 decoded), or NULL.
fiType *_fiFindTypeByName(fiFileIconDB *db, const char *name);

// The three static render switches.
extern RenderSwitch dummyRenderSwitch;
extern RenderSwitch xRenderSwitch;
extern RenderSwitch noneRenderSwitch;

// Glob patterns and directory tests.
int GlobMatch(const char *name, const char *pattern);
int hasWildChars(const char *s);
int _fiDirHasFile(const char *directory, const char *name);
// Macintosh type and creator from the directory's ".HSancillary".
void MacType(const char *baseName, const char *path, char result[5]);
void MacCreator(const char *baseName, const char *path, char result[5]);
enum { kAiRecordSize = 300, kAiVersion = 8139 };
unsigned char *readai(int fd, unsigned char record[kAiRecordSize]);
int rewriteai(int fd, const unsigned char record[kAiRecordSize]);

#endif
