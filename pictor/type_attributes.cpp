// type_attributes.cpp: the attributes of an instance's type: names,
// supertypes and drop types, standard strings, auxiliary commands,
// variable definitions and map entries (with per-instance overrides kept in
// the instance's fiERules), booleans, and the database's conversions.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "pictor/database_internal.hpp"
#include "pictor/fileicon_records.hpp"
#include "pictor/live_records.hpp"
#include "pictor/typing_internal.hpp"
#include "platform/arena/oserror.hpp"

namespace {

constexpr int kAuxKind = 9;
constexpr int kVarKind = 14;
constexpr int kMapKind = 15;

const char *const validBooleans[] = {"0", "1", "false", "true", "off", "on", "no", "yes"};

// The valid type of a live instance with the area decoded; 138 for a
// record that is no instance.
fiType *type_of(IconInstance *icon, int area) {
  if (!pictor_live::is(pictor_live::kInstance, icon) || icon->tag != kInstanceTag) {
    setoserror(pictor_db::kNotInstance);
    return nullptr;
  }
  fiType *t = _fiInstanceType(icon);
  if (t) _myLoadTypeInfo(t->db, t, area);
  return t;
}

bool string_node(const fiStringList *n) {
  if (pictor_live::is(pictor_live::kStringList, n) && n->tag == kStringListTag) return true;
  setoserror(pictor_db::kNotStringList);
  return false;
}

bool command_node(const fiCommand *n) {
  if (pictor_live::is(pictor_live::kCommand, n) && n->tag == kCommandTag) return true;
  setoserror(pictor_db::kNotCommand);
  return false;
}

bool conversion_node(const fiConversion *n) {
  if (pictor_live::is(pictor_live::kConversion, n) && n->tag == kConversionTag) return true;
  setoserror(pictor_db::kNotConversion);
  return false;
}

fiCommand *&override_list(fiERules *r, int kind) {
  return kind == kAuxKind ? r->auxCommands : r->varDefinitions;
}

fiCommand *type_list(fiType *t, int kind) {
  return kind == kAuxKind ? t->auxCommands : t->varDefinitions;
}

// The instance's fiERules, made on first need; NULL when out of memory.
fiERules *erules_of(IconInstance *icon) {
  if (!icon->erules) icon->erules = static_cast<fiERules *>(std::calloc(1, sizeof(fiERules)));
  return icon->erules;
}

fiCommand *new_command(const char *name, const char *value) {
  auto *n = static_cast<fiCommand *>(std::calloc(1, sizeof(fiCommand)));
  if (!n) return nullptr;
  n->name = strdup(name);
  n->value = strdup(value);
  if (!n->name || !n->value) {
    std::free(const_cast<char *>(n->name));
    std::free(const_cast<char *>(n->value));
    std::free(n);
    return nullptr;
  }
  n->tag = kCommandTag;
  pictor_live::add(pictor_live::kCommand, n);
  return n;
}

// First entry named `name`; an entry without a name ends the search.
const fiCommand *find_entry(const fiCommand *c, const char *name) {
  for (; c; c = c->next) {
    if (!c->name || !*c->name) return nullptr;
    if (std::strcmp(c->name, name) == 0) return c;
  }
  return nullptr;
}

const char *lookup_value(const fiCommand *list, const char *name) {
  if (!name || !*name) {
    setoserror(pictor_db::kNameMissing);
    return nullptr;
  }
  const fiCommand *c = find_entry(list, name);
  return c ? c->value : nullptr;
}

void *update_string(IconInstance *icon, fiType *t, int kind, const char *value) {
  const char *effective = (icon->erules && icon->erules->stdStrings[kind - 3])
                              ? icon->erules->stdStrings[kind - 3]
                              : t->stdStrings[kind - 3];
  if (effective && std::strcmp(effective, value) == 0) return const_cast<char *>(effective);
  char *copy = strdup(value);
  if (!copy) return nullptr;
  fiERules *r = erules_of(icon);
  if (!r) {
    std::free(copy);
    return nullptr;
  }
  std::free(r->stdStrings[kind - 3]);
  r->stdStrings[kind - 3] = copy;
  return copy;
}

void *update_list(IconInstance *icon, fiType *t, int kind, const char *name, const char *value) {
  if (!name || !*name) return nullptr;
  fiCommand *own = icon->erules ? override_list(icon->erules, kind) : nullptr;
  if (!own) {
    const fiCommand *found = find_entry(type_list(t, kind), name);
    if (found && found->value && std::strcmp(found->value, value) == 0) return type_list(t, kind);
    fiERules *r = erules_of(icon);
    if (!r) return nullptr;
    own = static_cast<fiCommand *>(_fiDupStructure(type_list(t, kind), 1));
    if (type_list(t, kind) && !own) return nullptr;
    override_list(r, kind) = own;
  }
  fiCommand *&head = override_list(icon->erules, kind);
  fiCommand *entry = const_cast<fiCommand *>(find_entry(head, name));
  if (entry) {
    char *copy = strdup(value);
    if (!copy) return nullptr;
    std::free(const_cast<char *>(entry->value));
    entry->value = copy;
  } else {
    fiCommand *n = new_command(name, value);
    if (!n) return nullptr;
    fiCommand **tail = &head;
    while (*tail) tail = &(*tail)->next;
    *tail = n;
  }
  return head;
}

}  // namespace

// ---- hidden helpers ----

void *_fiDupStructure(const void *list, int isCommandList) {
  if (isCommandList) {
    fiCommand *head = nullptr, **tail = &head;
    for (auto *c = static_cast<const fiCommand *>(list); c && c->tag != kFreedTag; c = c->next) {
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
  fiStringList *head = nullptr, **tail = &head;
  for (auto *s = static_cast<const fiStringList *>(list); s && s->tag != kFreedTag; s = s->next) {
    auto *n = static_cast<fiStringList *>(std::calloc(1, sizeof(fiStringList)));
    if (!n) break;
    n->tag = kStringListTag;
    n->string = s->string ? strdup(s->string) : nullptr;
    pictor_live::add(pictor_live::kStringList, n);
    *tail = n;
    tail = &n->next;
  }
  return head;
}

void _fiFreeStructure(void *list, int isCommandList) {
  if (isCommandList) {
    for (auto *c = static_cast<fiCommand *>(list); c && c->tag != kFreedTag;) {
      fiCommand *next = c->next;
      pictor_live::remove(pictor_live::kCommand, c);
      std::free(const_cast<char *>(c->name));
      std::free(const_cast<char *>(c->value));
      c->tag = kFreedTag;
      std::free(c);
      c = next;
    }
    return;
  }
  for (auto *s = static_cast<fiStringList *>(list); s && s->tag != kFreedTag;) {
    fiStringList *next = s->next;
    pictor_live::remove(pictor_live::kStringList, s);
    std::free(const_cast<char *>(s->string));
    s->tag = kFreedTag;
    std::free(s);
    s = next;
  }
}

void *_fiGetCommand(IconInstance *icon, int kind) {
  if (kind == kMapKind) {
    fiType *t = type_of(icon, 1);
    return t ? t->mapList : nullptr;
  }
  if (!((kind >= 3 && kind <= 7) || kind == kAuxKind || kind == kVarKind)) return nullptr;
  fiType *t = type_of(icon, 2);
  if (!t) return nullptr;
  fiERules *r = icon->erules;
  if (kind <= 7) {
    if (r && r->stdStrings[kind - 3]) return r->stdStrings[kind - 3];
    return const_cast<char *>(t->stdStrings[kind - 3]);
  }
  if (r && override_list(r, kind)) return override_list(r, kind);
  return type_list(t, kind);
}

void *_fiUpdateCommand(IconInstance *icon, int kind, const char *name, const char *value) {
  if (!icon || !value || !*value) return nullptr;
  if (!((kind >= 3 && kind <= 7) || kind == kAuxKind || kind == kVarKind)) return nullptr;
  fiType *t = type_of(icon, 2);
  if (!t) return nullptr;
  if (kind <= 7) return update_string(icon, t, kind, value);
  return update_list(icon, t, kind, name, value);
}

// ---- exported calls ----

extern "C" {

const char *fiTypeName(IconInstance *icon) {
  fiType *t = type_of(icon, 1);
  return t ? t->name : nullptr;
}

const char *fiTypeNameAlias(IconInstance *icon) {
  fiType *t = type_of(icon, 1);
  if (!t) return nullptr;
  return t->alias ? t->alias->value : t->name;
}

fiStringList *fiSuperTypes(IconInstance *icon) {
  fiType *t = type_of(icon, 2);
  return t ? t->superTypes : nullptr;
}

fiStringList *fiDropTypes(IconInstance *icon) {
  fiType *t = type_of(icon, 2);
  return t ? t->dropTypes : nullptr;
}

int fiIsSubtype(IconInstance *icon, const char *name) {
  fiType *t = type_of(icon, 2);
  if (!t || !name) return 0;
  for (fiStringList *s = t->superTypes; s; s = s->next)
    if (s->string && std::strcmp(s->string, name) == 0) return 1;
  return 0;
}

int fiMayDrop(IconInstance *icon, const char *typeName) {
  fiType *t = type_of(icon, 2);
  if (!t || !_fiGetCommand(icon, 7)) return 0;
  if (!t->dropTypes) return 1;
  if (!typeName) return 0;
  for (fiStringList *s = t->dropTypes; s; s = s->next)
    if (s->string && std::strcmp(s->string, typeName) == 0) return 1;
  return 0;
}

const char *fiString(fiStringList *node) { return string_node(node) ? node->string : nullptr; }

fiStringList *fiNextString(fiStringList *node) { return string_node(node) ? node->next : nullptr; }

void *fiStdCommand(IconInstance *icon, int kind) { return _fiGetCommand(icon, kind); }

const char *fiUpdateStdCommand(IconInstance *icon, int kind, const char *value) {
  if (kind < 3 || kind > 7) return nullptr;
  return static_cast<const char *>(_fiUpdateCommand(icon, kind, nullptr, value));
}

fiCommand *fiAuxCommand(IconInstance *icon) {
  return static_cast<fiCommand *>(_fiGetCommand(icon, kAuxKind));
}

fiCommand *fiUpdateAuxCommand(IconInstance *icon, const char *name, const char *value) {
  return static_cast<fiCommand *>(_fiUpdateCommand(icon, kAuxKind, name, value));
}

fiCommand *fiVarDefinition(IconInstance *icon) {
  return static_cast<fiCommand *>(_fiGetCommand(icon, kVarKind));
}

fiCommand *fiUpdateVarDefinition(IconInstance *icon, const char *name, const char *value) {
  return static_cast<fiCommand *>(_fiUpdateCommand(icon, kVarKind, name, value));
}

fiCommand *fiMappingList(IconInstance *icon) {
  return static_cast<fiCommand *>(_fiGetCommand(icon, kMapKind));
}

const char *fiGetVariableValue(IconInstance *icon, const char *name) {
  if (!type_of(icon, 2)) return nullptr;
  return lookup_value(fiVarDefinition(icon), name);
}

const char *fiGetMapValue(IconInstance *icon, const char *name) {
  fiType *t = type_of(icon, 1);
  if (!t) return nullptr;
  return lookup_value(t->mapList, name);
}

int fiGetBooleanVariableValue(IconInstance *icon, const char *name) {
  const char *v = fiGetVariableValue(icon, name);
  if (!v) return -1;
  while (*v && std::isspace((unsigned char)*v)) ++v;
  if (!*v) return -1;
  for (int i = 0; i < 8; ++i)
    if (strcasecmp(v, validBooleans[i]) == 0) return i % 2;
  return -1;
}

fiCommand *fiNextCommand(fiCommand *node) { return command_node(node) ? node->next : nullptr; }
fiCommand *fiNextVarDefinition(fiCommand *node) { return fiNextCommand(node); }
const char *fiCommandName(fiCommand *node) { return command_node(node) ? node->name : nullptr; }
const char *fiVarName(fiCommand *node) { return fiCommandName(node); }
const char *fiCommandSyntax(fiCommand *node) { return command_node(node) ? node->value : nullptr; }
const char *fiVarValue(fiCommand *node) { return fiCommandSyntax(node); }

fiConversion *fiPrintConversions(fiFileIconDB *db) {
  if (!pictor_live::is(pictor_live::kDb, db) || db->tag != kDbTag) {
    setoserror(pictor_db::kNotDb);
    return nullptr;
  }
  _myLoadTypeInfo(db, nullptr, 3);
  return db->firstConversion;
}

fiConversion *fiNextConversion(fiConversion *node) {
  return conversion_node(node) ? node->next : nullptr;
}
const char *fiConversionSource(fiConversion *node) {
  return conversion_node(node) ? node->source : nullptr;
}
const char *fiConversionSink(fiConversion *node) {
  return conversion_node(node) ? node->sink : nullptr;
}
int fiPrintCost(fiConversion *node) { return conversion_node(node) ? (int)node->cost : 0; }
const char *fiPrintFilter(fiConversion *node) {
  return conversion_node(node) ? node->filter : nullptr;
}

}  // extern "C"
