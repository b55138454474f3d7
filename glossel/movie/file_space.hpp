// The file space manager's step the directory lists use besides its
// exported calls.
#ifndef GLOSSEL_MOVIE_FILE_SPACE_HPP
#define GLOSSEL_MOVIE_FILE_SPACE_HPP

#include "glossel/movie/movie_storage.h"

namespace glossel_movie {

// Frees the block at offset whose owner word is owner.  Blocks without
// bytes can share an offset with the block after them; the owner tells
// them apart.  Without such a block it frees as __mvFM_Free does.  0.
int free_owned_block(mvFileSpace *space, int offset, int *owner);

}  // namespace glossel_movie

#endif
