// The movie library's error state, as its parts write it (errors.cpp).
#ifndef GLOSSEL_MOVIE_ERROR_STATE_HPP
#define GLOSSEL_MOVIE_ERROR_STATE_HPP

namespace glossel_movie {

// Copies text into __mvErrorDetail, cut to 127 characters and its NUL.
void set_error_detail(const char *text);

}  // namespace glossel_movie

#endif
