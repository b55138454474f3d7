/* SoSFDelayedData: the scene-file field that carries a note's medium
 * without loading it.  Reading either keeps the block where it is in the
 * scene file (file, offset, size and a kept descriptor shared per file) or
 * copies it verbatim into a cache file "_zek_<pid>_XXXXXX" in the
 * temporary directory.  The owner writes the value through a write
 * callback with one of the converters below.  Defines (in
 * SoSFDelayedData.cpp) the class, its class-wide data and the converters.
 *
 * The type registers under the name "MFUInt32": both scene-file forms are
 * valid values of an unsigned 32-bit multiple-value field.  Registering it
 * takes over the toolkit's lookup of that name; the factory of the type
 * makes a genuine SoMFUInt32, so fields of unknown nodes keep reading as
 * before.  Owners build their SoSFDelayedData directly.
 *
 * A cache file that the owner did not take over (cachedInTempFile still
 * set) is removed with the field or by its next read.
 *
 * Saving over a scene file that was read with delayed reading loses its
 * media: the output truncates the file before the owner copies the blocks
 * out of it.  Write a new file and rename it over the old one, or keep
 * caching (supportDelayedReading 0, the default). */
#ifndef GLOSSEL_NOTES_SOSFDELAYEDDATA_H
#define GLOSSEL_NOTES_SOSFDELAYEDDATA_H

#include <Inventor/SbString.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoType.h>
#include <Inventor/fields/SoSField.h>
#include <sys/types.h>

#include "glossel/glossel_api.h"

class SoSFDelayedData;
typedef void SoSFDelayedDataWriteCB(const SoSFDelayedData *field, SoOutput *out);

class GLOSSEL_API SoSFDelayedData : public SoSField {
public:
  /* One kept descriptor per source file.  The entry is free when
   * useCount is 0 (its inode is then 0).  device and fullInode identify
   * the file; inode is the i-node cut to an int. */
  struct OpenFDEntry {
    int fd;
    int inode;
    int useCount;
    dev_t device;
    ino_t fullInode;
  };

  SoSFDelayedData(void);
  virtual ~SoSFDelayedData();

  static void initClass(void);
  static void *createInstance(void);
  static SoType getClassTypeId(void);
  virtual SoType getTypeId(void) const;

  virtual void copyFrom(const SoField &field);
  const SoSFDelayedData &operator=(const SoSFDelayedData &field);
  virtual SbBool isSame(const SoField &field) const;

  int getValue(void) const { return value; }
  void setValue(const int &newValue);
  int operator==(const SoSFDelayedData &field) const;
  int operator!=(const SoSFDelayedData &field) const { return !operator==(field); }

  void setWriteCB(SoSFDelayedDataWriteCB *callback);
  void setFileInfo(const SbString &name, int offset, int size);
  int getFD(void) const;
  int getInode(void) const;
  void clearFileIndex(void);

  virtual void write(SoOutput *out, const SbName &name) const;

  /* Converters: each returns 1 on success, 0 on failure. */
  static int writeBinaryToAscii(char *bytes, SoOutput *out, int n);
  static int writeBinaryToBinary(char *bytes, SoOutput *out, int fd, int n);
  static int writeAsciiToAscii(char *text, SoOutput *out, int size);
  static int writeAsciiToBinary(char *text, SoOutput *out, int fd, int size, short padBytes);
  static void writeInt32StripPadding(int fd, int word, short padBytes);
  static void writeArrayInChunks(SoOutput *out, int *words, int count);

  int sourceIsBinary;
  int cachedInTempFile;
  SoSFDelayedDataWriteCB *writeCB;
  SbString sourceFile;
  int fileIndex;
  int dataOffset;
  int dataSize;

  static int supportDelayedReading;
  static OpenFDEntry openFDs[100];
  static int numOpenFDs;

protected:
  int value;

private:
  virtual SbBool readValue(SoInput *in);
  virtual void writeValue(SoOutput *out) const;

  static SoType classTypeId;
};

#endif
