// gettxt: the message-catalogue lookup.
//
// A message id is "catalogue:number".  No catalogues are installed with
// the suite, so every lookup falls back to the default text the caller
// gives, as a lookup of a message the current locale lacks does.  The
// result is never NULL: a NULL default gives "".
#ifndef PLATFORM_CATALOGUE_GETTXT_HPP
#define PLATFORM_CATALOGUE_GETTXT_HPP

extern "C" {
// The text of msgid in the current locale, else defaultText.
const char *gettxt(const char *msgid, const char *defaultText);
}

#endif
