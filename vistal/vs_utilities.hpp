// VS utility functions of the media viewer: file reading, resource-name
// forms, atom lists, paths, the bell and the file copy.  Results they
// allocate belong to the caller (as each comment says).
#ifndef VISTAL_VS_UTILITIES_HPP
#define VISTAL_VS_UTILITIES_HPP

#include <X11/Xlib.h>

// 1 when path is a regular file that opens for reading: *data = a new
// buffer (XtMalloc, free with XtFree) of the file's size plus one holding
// the bytes read and a NUL after them, *length = the bytes read.  0 when the
// file cannot be examined, is no regular file, does not open or no buffer
// can be had; *data and *length are then untouched.
int VSreadFile(const char *path, void **data, unsigned long *length);
// The last component of path: path itself without '/', the part after the
// last '/', and for a path ending in '/' the last non-empty component
// (kept in per-thread storage until the next call); "" for "/", null for
// null.  Never freed by the caller.
const char *VSmyBasename(const char *path);
// In place: every character other than a letter or digit becomes '_'.
void VSmakeValidName(char *s);
// A new copy (malloc, free with free) in the valid form, with '_' in front
// when the first character is a digit; null for null or "".
char *VSmakeValidNameCopy(const char *s);
// 1 when path is not null or empty and names a regular file / a directory
// (following symbolic links).
int VSisFile(const char *path);
int VSisDirectory(const char *path);
// The atoms (interned, created when missing) of the names in text split at
// white space and commas, ended by 0, in a new array (delete[]); null for
// null text.
Atom *VSstringToAtomList(Display *display, const char *text);
// The names of the atoms up to the ending 0, each followed by one blank, in
// a new text (delete[]); atoms without a name are skipped; null for a null
// or empty list.
char *VSatomListToString(Display *display, const Atom *atoms);
// A new 1024-byte buffer (delete[]) with the absolute form of name: "~/..."
// after HOME, "./..." or "../..." resolved, "/..." unchanged, anything else
// after the current directory and "/".  Null for a null or empty name,
// without HOME (for "~/"), when the path cannot be resolved or the current
// directory read, or when the result would not fit.
char *VSmakepath(const char *name);
// Rings the display's bell at volume 50.
void VSbell(Display *display);
// Copies the regular file from to the path to with the system's cp (run
// directly, no shell, names after "--"); 1 when cp exits with status 0.
int VScopyFile(const char *from, const char *to);

#endif
