/* fileicon.h: the C interface of libpictor: loading compiled file-type
 * databases, icon instances and their colours, the icon program
 * interpreter, the render switch and the X drawing back-end.
 *
 * Failures are reported by a 0 or NULL result with a code left where
 * oserror() (errno) reads it:
 *   22  a name argument is NULL or empty
 *   135 the handle is not a database
 *   136 the file is not a compiled file-type database
 *   137 a refused record (tag 33 or 34) was met while decoding
 *   138 the handle is not an icon instance
 *   139 / 140 / 141 the node is not a string list / conversion / command
 *
 * The library keeps process-wide tables without locks: use it from one
 * thread at a time (normally the X toolkit loop). */
#ifndef PICTOR_FILEICON_H
#define PICTOR_FILEICON_H

#include <X11/Xlib.h>

#include "pictor/pictor_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A loaded database, one type of it, an icon instance (the record layouts
 * are internal to the library and libthumbra). */
typedef struct fiFileIconDB fiFileIconDB;
typedef struct fiType fiType;
typedef struct IconInstance IconInstance;
/* The per-colormap record of the 16 standard icon colours. */
typedef struct ColormapInfo ColormapInfo;
/* The four slots through which interpret and the drawing entries reach the
 * back-end in force. */
typedef struct RenderSwitch RenderSwitch;
/* List nodes handed out by the attribute calls: a string of a type's
 * supertypes or drop types, a named command / variable / map entry, and one
 * print conversion of a database.  Walk them with the calls below. */
typedef struct fiStringList fiStringList;
typedef struct fiCommand fiCommand;
typedef struct fiConversion fiConversion;

/* ---- databases ---- */

/* Loads the compiled database at path, or returns the handle already loaded
 * from the same path (exact string) with one more reference.  NULL on
 * failure: the open's error, or 136 for a file that is no database.
 * Chooses the no-drawing back-end when none was chosen yet. */
PICTOR_API fiFileIconDB *fiLoadDB(const char *path);
/* Drops one reference; the last one unmaps the file and frees every record
 * of the database.  NULL does nothing; a handle that is no live database
 * sets 135. */
PICTOR_API void fiFreeDB(fiFileIconDB *db);

/* ---- icon instances ---- */

/* A new instance of the same type (state 0, same colours), or NULL (138). */
PICTOR_API IconInstance *fiDuplicateIcon(IconInstance *icon);
/* Frees an instance (NULL: nothing; not an instance: 138).  Freeing the
 * last instance of a type drops the type's cached pixmaps. */
PICTOR_API void fiFreeIconType(IconInstance *icon);
/* Sets the three colour values and stops choosing colours from the state. */
PICTOR_API void fiIconColors(IconInstance *icon, int color0, int color1, int color2);
/* Chooses the colours from the state again when drawing. */
PICTOR_API void fiUseDefaultIconColors(IconInstance *icon);
/* state = (value & mask) | (state & ~mask). */
PICTOR_API void fiIconState(IconInstance *icon, unsigned int value, unsigned int mask);
/* First colour of a two-colour mix value: (-c) & 0xF. */
PICTOR_API int fiDecodeColor0(int color);
/* Second colour of a two-colour mix value: ((-c) & 0xF0) >> 4. */
PICTOR_API int fiDecodeColor1(int color);
/* Accepted for compatibility; changes nothing and returns 0. */
PICTOR_API int fiEncodeRGBColor(int red, int green, int blue);
/* Draws the instance's icon through the back-end in force. */
PICTOR_API void fiDrawIcon(IconInstance *icon);
/* Turns the back-end's pixmap cache on (nonzero) or off. */
PICTOR_API void fiUseIconCache(int flag);
/* Drops the cached pixmap and mask of the instance's type. */
PICTOR_API void fiClearIconCache(IconInstance *icon);
/* Instances whose state has any of these bits are drawn without the cache
 * (initially 0x7E). */
PICTOR_API void fiDisableCacheOnStates(unsigned int mask);

/* ---- file typing ----
 * Every instance returned belongs to the caller (fiFreeIconType).  Typing
 * calls on one database must not overlap. */

/* Types a file by path: stat, the first 512 bytes and the executable tag,
 * then the match programs of the types in database order; the first that
 * answers true wins.  A dangling symbolic link gives the type
 * "DanglingLink" (NULL when the database has none); a file no type matches
 * or that cannot be read gives the default type (fiGetDefaultUnknownType).
 * Not a database: 135, NULL. */
PICTOR_API IconInstance *fiIconTypeFromFileName(fiFileIconDB *db, const char *path);
/* Types an open descriptor like fiIconTypeFromFileName (no name tests can
 * match).  NULL when the match programs ran and no type matched; a regular
 * file whose descriptor cannot be read gives the default type.  The
 * caller's file offset is left moved.  Not a database: 135, NULL. */
PICTOR_API IconInstance *fiIconTypeFromFileDescriptor(fiFileIconDB *db, int fd);
/* 1 when the file at path matches the instance's own type, else 0 (also
 * for a regular file that cannot be opened).  Not an instance: 138. */
PICTOR_API int fiTypeMatches(IconInstance *icon, const char *path);
/* A new instance of the type of that name or alias, in db or (db NULL) in
 * the first loaded database that has it; NULL when there is none.  Names
 * are found through a 10-entry most-recently-used cache.  NULL or empty
 * name: 22; db no database: 135. */
PICTOR_API IconInstance *fiIconTypeFromTypeName(fiFileIconDB *db, const char *name);
/* A new instance of the database's default type ("Unknown" unless set), or
 * NULL when it has none.  Not a database: 135. */
PICTOR_API IconInstance *fiGetDefaultUnknownType(fiFileIconDB *db);
/* Makes the named type (NULL or empty: "Unknown") the default type: 1 set,
 * 0 refused (no such type, no icon program, not a database: 135), -1 when
 * it already is the default. */
PICTOR_API int fiSetDefaultUnknownType(fiFileIconDB *db, const char *name);
/* A new instance of the database's first type (NULL handle: NULL). */
PICTOR_API IconInstance *fiGetFirstIconType(fiFileIconDB *db);
/* A new instance of the type after the instance's type, NULL after the
 * last.  Not an instance: 138. */
PICTOR_API IconInstance *fiGetNextIconType(IconInstance *icon);

/* ---- type attributes ----
 * Calls on an instance give 0 or NULL with 138 for a record that is no
 * instance.  Strings and lists returned belong to the database or to the
 * instance (its overrides) and stay valid until the instance is freed or
 * the override is changed; the caller frees none of them. */

/* The type's name. */
PICTOR_API const char *fiTypeName(IconInstance *icon);
/* The type's alias (a map entry chosen by the database), else its name. */
PICTOR_API const char *fiTypeNameAlias(IconInstance *icon);
/* First node of the type's supertype names, or NULL. */
PICTOR_API fiStringList *fiSuperTypes(IconInstance *icon);
/* First node of the type names that may be dropped on the type, or NULL. */
PICTOR_API fiStringList *fiDropTypes(IconInstance *icon);
/* 1 when name is one of the type's supertypes (exact comparison), else 0. */
PICTOR_API int fiIsSubtype(IconInstance *icon, const char *name);
/* 1 when the type has a drop command (standard string kind 7) and its drop
 * types are empty or hold typeName, else 0. */
PICTOR_API int fiMayDrop(IconInstance *icon, const char *typeName);
/* The node's string; not a string node: 139, NULL. */
PICTOR_API const char *fiString(fiStringList *node);
/* The next node or NULL; not a string node: 139, NULL. */
PICTOR_API fiStringList *fiNextString(fiStringList *node);
/* The effective attribute of a kind: 3 to 7 the standard strings (3 the
 * description, 7 the drop command) as const char *; 9 the auxiliary
 * commands and 14 the variable definitions as fiCommand *; 15 the map list
 * as fiCommand *.  Instance overrides come first.  Other kinds: NULL. */
PICTOR_API void *fiStdCommand(IconInstance *icon, int kind);
/* Overrides standard string kind 3-7 for this instance only; returns the
 * new effective string (unchanged when equal), 0 for another kind or a
 * NULL or empty value. */
PICTOR_API const char *fiUpdateStdCommand(IconInstance *icon, int kind, const char *value);
/* The effective auxiliary commands (fiStdCommand kind 9). */
PICTOR_API fiCommand *fiAuxCommand(IconInstance *icon);
/* Sets (or appends) the auxiliary command name to value for this instance
 * only; the instance's own list, the type's list when nothing changed, 0
 * for a NULL or empty name or value. */
PICTOR_API fiCommand *fiUpdateAuxCommand(IconInstance *icon, const char *name, const char *value);
/* The effective variable definitions (fiStdCommand kind 14). */
PICTOR_API fiCommand *fiVarDefinition(IconInstance *icon);
/* As fiUpdateAuxCommand, on the variable definitions. */
PICTOR_API fiCommand *fiUpdateVarDefinition(IconInstance *icon, const char *name, const char *value);
/* The type's map entries (fiStdCommand kind 15). */
PICTOR_API fiCommand *fiMappingList(IconInstance *icon);
/* The value of the first effective variable definition of that name (for
 * instance "ImageIcon"), or NULL.  NULL or empty name: 22. */
PICTOR_API const char *fiGetVariableValue(IconInstance *icon, const char *name);
/* The value of the type's first map entry of that name, or NULL.  NULL or
 * empty name: 22. */
PICTOR_API const char *fiGetMapValue(IconInstance *icon, const char *name);
/* The variable as a boolean: after leading white space, one of 0 1 false
 * true off on no yes (any case) gives 0 or 1; a missing, empty or other
 * value (trailing text included) gives -1. */
PICTOR_API int fiGetBooleanVariableValue(IconInstance *icon, const char *name);
/* Next node of a command, variable or map list, or NULL; not a command
 * node: 141, NULL. */
PICTOR_API fiCommand *fiNextCommand(fiCommand *node);
PICTOR_API fiCommand *fiNextVarDefinition(fiCommand *node);
/* The entry's name; not a command node: 141, NULL. */
PICTOR_API const char *fiCommandName(fiCommand *node);
PICTOR_API const char *fiVarName(fiCommand *node);
/* The entry's value (a command's syntax); not a command node: 141, NULL. */
PICTOR_API const char *fiCommandSyntax(fiCommand *node);
PICTOR_API const char *fiVarValue(fiCommand *node);
/* The database's first print conversion (in file order), or NULL; not a
 * database: 135. */
PICTOR_API fiConversion *fiPrintConversions(fiFileIconDB *db);
/* The next conversion, its source type, sink type, cost and filter
 * command; not a conversion node: 140 and 0 / NULL. */
PICTOR_API fiConversion *fiNextConversion(fiConversion *node);
PICTOR_API const char *fiConversionSource(fiConversion *node);
PICTOR_API const char *fiConversionSink(fiConversion *node);
PICTOR_API int fiPrintCost(fiConversion *node);
PICTOR_API const char *fiPrintFilter(fiConversion *node);

/* ---- interpreter and render switch ---- */

/* Runs an icon or match program of db with its data area and string pool
 * through the back-end in force; 1 or 0.  A NULL program gives 0. */
PICTOR_API int interpret(fiFileIconDB *db, unsigned char *code, void *data, char *strings);
/* Chooses the X back-end. */
PICTOR_API void fiRenderX(void);
/* Chooses the no-drawing back-end (typing only). */
PICTOR_API void fiRenderNone(void);
/* The render switch in force. */
PICTOR_API extern RenderSwitch *_fiRenderSwitch;

/* ---- X back-end ---- */

/* Sets the display, destination drawable, reference window, GC, background
 * pixel and window height of the following draws.  A new reference window
 * makes its colormap's record current (registering it as type 0 when it
 * was not registered) and sets xdepth. */
PICTOR_API void fiXSetDrawingParameters(Display *dpy, Drawable drawable, Window reference, GC gc,
                                        unsigned long background, int winHeight);
/* Registers a colormap: type 0 the 16 standard colours, 1 the red, black
 * and yellow set, 2 no cells, 3 cell i at pixel i.  A colormap registered
 * before is left unchanged. */
PICTOR_API void fiXColormapInfo(Display *dpy, Colormap colormap, int type);
/* Device pixels per icon unit; the icon square is (int)(100 * s) pixels. */
PICTOR_API void fiXScale(float sx, float sy);
/* Returns the scales set by fiXScale. */
PICTOR_API void fiXGetScale(float *sx, float *sy);
/* Puts the icon square's top-left corner at (x, y); with GL coordinates y
 * measures the square's bottom edge from the window's bottom. */
PICTOR_API void fiXOffset(int x, int y);
/* Moves the icon square by (dx, dy) icon units. */
PICTOR_API void fiXAddOffset(int dx, int dy);
/* Clips cached draws with the icon's mask (nonzero) or not. */
PICTOR_API void fiXDrawUsingMask(int flag);
/* Returns the flag of fiXDrawUsingMask. */
PICTOR_API int fiXGetUseMask(void);
/* Makes fiXOffset take GL-style (bottom-up) y coordinates. */
PICTOR_API void fiXUseGLCoordinates(int flag);
/* The instance's icon as a cached pixmap (owned by the cache), or 0. */
PICTOR_API Pixmap fiXGetPixmap(IconInstance *icon);
/* The instance's 1-bit icon mask (owned by the cache or the gallery), or 0. */
PICTOR_API Pixmap fiXGetMask(IconInstance *icon);
/* Sets the GC's colours, stipple and fill style for an icon colour index:
 * -1 nothing, positive with 0x40 the shadow of a cell, other positive a
 * solid cell, 0 or negative the checkerboard of cells v & 15 and v >> 4
 * (v = -index). */
PICTOR_API void _fiWithStdXColor(Display *dpy, GC gc, int index);

/* Depth of the last reference window. */
PICTOR_API extern int xdepth;
/* The colormap record in force and its type. */
PICTOR_API extern ColormapInfo *_fiCurColormapInfo;
PICTOR_API extern int _fiColormapType;
/* The 8 by 8 checkerboard, every-other-row and empty stipples. */
PICTOR_API extern Pixmap stipplePixmap;
PICTOR_API extern Pixmap shadowStipplePixmap;
PICTOR_API extern Pixmap nullStipplePixmap;

#ifdef __cplusplus
}
#endif

#endif
