// VorrAttrs: the header store of a request or a response.
#ifndef PLATFORM_VORRUTIL_VORR_ATTRS_H
#define PLATFORM_VORRUTIL_VORR_ATTRS_H

#include "platform/vorrutil/vorr_types.h"
#include "platform/vorrutil/vorrutil_api.h"

// One entry of a translation table: the header name of a tag.  A table
// ends with an entry whose name is null.
struct VorrAttrXlation {
  VorrAttrTags tag;
  const char *name;
};

struct VorrAttrsData;

// An ordered store of "Name: value" headers.  Names are compared without
// regard to case; storing a name again replaces its value in place.  Names
// are tokens of visible characters without ':'; values hold no CR, LF or
// other control characters (except tab), so no header can smuggle a second
// one into the output.
class VORRUTIL_API VorrAttrs {
 public:
  // An empty store.  xlation names the tags; null means the built-in table.
  // The table is not copied: it must outlive the store.
  explicit VorrAttrs(VorrAttrXlation *xlation = nullptr);
  VorrAttrs(const VorrAttrs &other);
  virtual ~VorrAttrs();
  // Replaces the headers and the translation table with other's.
  VorrAttrs &operator=(const VorrAttrs &other);

  // Removes every header.
  void Clear();
  // All headers as "Name: value\r\n" lines in store order: text is a new
  // text (released with free), length its length.  0, or -1 when out of
  // memory (text null, length 0).
  int OutputHeaders(int &length, char *&text);
  // Stores the header of tag with the decimal value.  0, or -1 (unknown tag).
  int StoreHeader(VorrAttrTags tag, long value);
  // Stores the header of tag.  0, or -1 (unknown tag, null or bad value).
  int StoreHeader(VorrAttrTags tag, const char *value);
  // Stores a raw "Name: value" line (a trailing CR LF is dropped; blanks
  // around the value are dropped).  0, or -1 for a line that is no header.
  int StoreHeader(const char *line);
  // The value of tag's header as a decimal number.  0, or -1 (absent or
  // not a number; value unchanged).
  int FindHeader(VorrAttrTags tag, long &value);
  // The value of tag's header.  0, or -1 (absent; value unchanged).  The
  // text belongs to the store and lives until the store changes.
  int FindHeader(VorrAttrTags tag, char *&value);
  // The value of the header called name (any case), as the form above.
  int FindHeader(const char *name, char *&value);
  // The number of headers.
  int CountHeaders() const;

 private:
  VorrAttrXlation *xlation_;
  VorrAttrsData *data_;
};

#endif
