// icon_instance.cpp: icon instances and their colours and state:
// allocateIcon, fiDuplicateIcon, fiFreeIconType, fiIconColors,
// fiUseDefaultIconColors, fiIconState, fiDecodeColor0, fiDecodeColor1,
// fiEncodeRGBColor, fiDisableCacheOnStates, _fiFillIconDb, _fiGetIconInfo,
// _fiInstanceType, _fiIconProgramType.
#include <cstdlib>
#include <cstring>

#include "pictor/database_internal.hpp"
#include "pictor/fileicon_records.hpp"
#include "pictor/live_records.hpp"
#include "platform/arena/oserror.hpp"

unsigned int _fiDisabledCacheStates = 0x7E;

namespace {

bool live_instance(IconInstance *icon) {
  if (pictor_live::is(pictor_live::kInstance, icon) && icon->tag == kInstanceTag) return true;
  setoserror(pictor_db::kNotInstance);
  return false;
}

void free_command_copies(fiCommand *c) {
  while (c) {
    fiCommand *next = c->next;
    pictor_live::remove(pictor_live::kCommand, c);
    std::free(const_cast<char *>(c->name));
    std::free(const_cast<char *>(c->value));
    c->tag = kFreedTag;
    std::free(c);
    c = next;
  }
}

// A heap copy of a command list with its strings (NULL when out of memory
// or empty).
fiCommand *copy_commands(const fiCommand *c) {
  fiCommand *head = nullptr, **tail = &head;
  for (; c; c = c->next) {
    auto *n = static_cast<fiCommand *>(std::calloc(1, sizeof(fiCommand)));
    if (!n) break;
    n->tag = kCommandTag;
    n->name = c->name ? strdup(c->name) : nullptr;
    n->value = c->value ? strdup(c->value) : nullptr;
    pictor_live::add(pictor_live::kCommand, n);
    *tail = n;
    tail = &n->next;
  }
  return head;
}

void free_erules(fiERules *r) {
  if (!r) return;
  free_command_copies(r->auxCommands);
  free_command_copies(r->varDefinitions);
  for (char *s : r->stdStrings) std::free(s);
  std::free(r);
}

fiERules *copy_erules(const fiERules *r) {
  if (!r) return nullptr;
  auto *c = static_cast<fiERules *>(std::calloc(1, sizeof(fiERules)));
  if (!c) return nullptr;
  c->auxCommands = copy_commands(r->auxCommands);
  c->varDefinitions = copy_commands(r->varDefinitions);
  for (int i = 0; i < 5; ++i)
    if (r->stdStrings[i] && *r->stdStrings[i]) c->stdStrings[i] = strdup(r->stdStrings[i]);
  return c;
}

IconInstance *new_instance(fiType *type) {
  auto *icon = static_cast<IconInstance *>(std::calloc(1, sizeof(IconInstance)));
  if (!icon) return nullptr;
  icon->tag = kInstanceTag;
  icon->db = type->db;
  icon->typeIndex = type->index;
  icon->color0 = 8.0f;
  icon->color1 = -127.0f;
  icon->color2 = 0.0f;
  icon->defaultColors = 1;
  type->useCount++;
  pictor_live::add(pictor_live::kInstance, icon);
  return icon;
}

}  // namespace

fiType *_fiInstanceType(IconInstance *icon) {
  if (!pictor_live::is(pictor_live::kInstance, icon)) return nullptr;
  fiFileIconDB *db = icon->db;
  if (!pictor_live::is(pictor_live::kDb, db) || !db->types) return nullptr;
  intptr_t index = icon->typeIndex;
  if (index < 1 || (uint64_t)index > db->typeCount) return nullptr;
  fiType *t = &db->types[index - 1];
  if (t->index != index) {
    for (t = db->firstType; t && t->index != index; t = t->next) {
    }
  }
  return (t && t->typeValid) ? t : nullptr;
}

fiType *_fiIconProgramType(fiType *type) {
  fiFileIconDB *db = type->db;
  _myLoadTypeInfo(db, type, 2);
  if (type->iconCode) return type;
  if (!db->defaultType) {
    fiType *unknown = _fiFindTypeByName(db, "Unknown");
    if (unknown) {
      _myLoadTypeInfo(db, unknown, 2);
      if (unknown->iconCode) db->defaultType = unknown;
    }
  }
  fiType *d = db->defaultType;
  if (d) {
    _myLoadTypeInfo(db, d, 2);
    if (d->iconCode) return d;
  }
  return type;
}

IconInstance *allocateIcon(fiType *type) {
  if (!pictor_live::is(pictor_live::kType, type) || type->tag != kTypeTag) return nullptr;
  _myLoadTypeInfo(type->db, type, 1);
  return new_instance(type);
}

extern "C" IconInstance *fiDuplicateIcon(IconInstance *icon) {
  if (!live_instance(icon)) return nullptr;
  fiType *type = _fiInstanceType(icon);
  if (!type) return nullptr;
  IconInstance *copy = new_instance(type);
  if (!copy) return nullptr;
  copy->color0 = icon->color0;
  copy->color1 = icon->color1;
  copy->color2 = icon->color2;
  copy->defaultColors = icon->defaultColors;
  copy->galleryEnabled = icon->galleryEnabled;
  copy->erules = copy_erules(icon->erules);
  return copy;
}

extern "C" void fiFreeIconType(IconInstance *icon) {
  if (!icon) return;
  if (!live_instance(icon)) return;
  if (icon->galleryView) {
    GalleryRenderTable *table = icon->galleryView->renderTable;
    if (table && table->freeView) table->freeView(icon);
    icon->galleryView = nullptr;
  }
  // An instance whose database was freed has no type left to update.
  if (fiType *type = _fiInstanceType(icon)) {
    if (--type->useCount <= 0) {
      type->useCount = 0;
      fiClearIconCache(icon);
    }
  }
  free_erules(icon->erules);
  icon->erules = nullptr;
  pictor_live::remove(pictor_live::kInstance, icon);
  icon->tag = kFreedTag;
  std::free(icon);
}

extern "C" void fiIconColors(IconInstance *icon, int color0, int color1, int color2) {
  if (!live_instance(icon)) return;
  icon->color0 = (float)color0;
  icon->color1 = (float)color1;
  icon->color2 = (float)color2;
  icon->defaultColors = 0;
}

extern "C" void fiUseDefaultIconColors(IconInstance *icon) {
  if (!live_instance(icon)) return;
  icon->defaultColors = 1;
}

extern "C" void fiIconState(IconInstance *icon, unsigned int value, unsigned int mask) {
  if (!live_instance(icon)) return;
  icon->state = (value & mask) | (icon->state & ~mask);
}

extern "C" int fiDecodeColor0(int color) { return (int)((uint16_t)(0u - (unsigned)color) & 0xF); }

extern "C" int fiDecodeColor1(int color) {
  return (int)(((uint16_t)(0u - (unsigned)color) & 0xF0) >> 4);
}

extern "C" int fiEncodeRGBColor(int red, int green, int blue) {
  (void)red;
  (void)green;
  (void)blue;
  return 0;
}

extern "C" void fiDisableCacheOnStates(unsigned int mask) { _fiDisabledCacheStates = mask; }

void _fiFillIconDb(IconInstance *icon) {
  fiFileIconDB *db = icon->db;
  db->iconState = icon->state;
  if (!icon->defaultColors) {
    db->iconColor0 = icon->color0;
    db->iconColor1 = icon->color1;
    db->iconColor2 = icon->color2;
  } else if (_fiColormapType == 1) {
    db->iconColor0 = 0.0f;
    db->iconColor1 = 3.0f;
    db->iconColor2 = 2.0f;
  } else {
    db->iconColor0 = 8.0f;
    db->iconColor2 = 0.0f;
    uint32_t s = icon->state;
    db->iconColor1 = (s & 0x20)   ? 4.0f
                     : (s & 0x40) ? -63.0f
                     : (s & 0x02) ? 8.0f
                     : (s & 0x08) ? 3.0f
                     : (s & 0x04) ? 7.0f
                                  : -127.0f;
  }
}

int _fiGetIconInfo(IconInstance *icon, fiFileIconDB **db, fiType **type) {
  fiType *t = _fiInstanceType(icon);
  if (!t) {
    if (db) *db = nullptr;
    if (type) *type = nullptr;
    return 0;
  }
  if (db) *db = t->db;
  if (type) *type = t;
  return 1;
}
