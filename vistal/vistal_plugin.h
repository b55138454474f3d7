/* vistal_plugin.h: the interface of viewer plug-ins for libvistal.
 *
 * A viewer plug-in is a shared library that the media viewer component
 * (vistal/Vistal.h) loads with dlopen from the path named by the
 * "<target>.viewer" resource (falling back to "default.viewer").  It exports
 * these four C functions by exactly these names:
 *
 *   create   required  called once, right after loading, with the viewer's
 *                      frame (an XmFrame), the parent of all the plug-in's
 *                      widgets; returns a handle the component stores and
 *                      passes back unchanged.
 *   view     required  called each time data is shown by this viewer, with
 *                      the handle, the target atom, the data and its length
 *                      in bytes; the result is not used.
 *   hide     optional  called each time the viewer is hidden, before its
 *                      frame is unmanaged.
 *   destroy  required  called once, before the library is unloaded.
 *
 * A library lacking create, view or destroy is not used: the default
 * viewer is used in its place.  Showing a viewer only manages its frame.
 *
 * The data handed to view take one of these forms:
 *   - the file's name, NUL-terminated, the NUL counted in the length (when
 *     the target's "viewAsFile" or "copyFile" resource is set): the text is
 *     the caller's, valid only during the call;
 *   - the file's bytes followed by a NUL that the length does not count: the
 *     buffer belongs to the plug-in from then on, which frees it with XtFree
 *     when it is done with it (the component never frees it);
 *   - a null pointer and length 0 when the file could not be read;
 *   - the text "invalid file type" (17 bytes, no NUL counted) with the
 *     target STRING: constant, never to be freed.
 */
#ifndef VISTAL_VISTAL_PLUGIN_H
#define VISTAL_VISTAL_PLUGIN_H

#include <X11/Intrinsic.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The types of the four entry points, as the component calls them. */
typedef void *(*VistalCreateFunc)(Widget frame);
typedef int (*VistalViewFunc)(void *handle, Atom target, void *data, unsigned long length);
typedef void (*VistalHideFunc)(void *handle);
typedef void (*VistalDestroyFunc)(void *handle);

/* Declarations for plug-in writers: define these in the plug-in (hide may
 * be left out). */
void *create(Widget frame);
int view(void *handle, Atom target, void *data, unsigned long length);
void hide(void *handle);
void destroy(void *handle);

#ifdef __cplusplus
}
#endif

#endif
