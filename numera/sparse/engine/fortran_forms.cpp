// Fortran-callable forms of the sparse interface: dezuve_sortstructure_,
// dezuve_defer_, zuzev_defer_, dezuve_ordering_, zuzev_ordering_,
// dezuve_preprocess_, zuzev_preprocess_, dezuve_factor_, zuzev_factor_,
// dezuve_unload_, zuzev_unload_, dezuve_solve_, zuzev_solve_,
// dezuve_destroy_, zuzev_destroy_.  Every argument comes by reference; the
// 1-based column pointers and row indices are shifted to 0-based in place
// for the C call and back afterwards.
#include <cstring>
#include <string>

#include "numera/sparse/engine/engine.hpp"

// The definitions take the hidden length themselves.
#undef dezuve_unload_
#undef zuzev_unload_

namespace {

// To 0-based: the pointers first, then as many indices as the converted
// last pointer counts.  Nothing when n < 0 (there is no pointers(n+1); the
// C operation then reports the order).
void to_zero_based(int n, int *pointers, int *indices) {
    if (n < 0) return;
    for (int j = 0; j <= n; j++) pointers[j]--;
    const int m = pointers[n];
    for (int k = 0; k < m; k++) indices[k]--;
}

// Back to 1-based: the indices first, counted by the still 0-based last
// pointer, then the pointers.
void to_one_based(int n, int *pointers, int *indices) {
    if (n < 0) return;
    const int m = pointers[n];
    for (int k = 0; k < m; k++) indices[k]++;
    for (int j = 0; j <= n; j++) pointers[j]++;
}

// The unload file name: up to the first NUL within the Fortran length
// (blanks before it kept); without a NUL, the characters with trailing
// blanks trimmed.  Without a length (a C caller) the name ends at its NUL.
std::string fortran_name(const char *name, std::size_t len) {
    if (name == nullptr) return std::string();
    if (len == DEZUVE_NO_LENGTH) return std::string(name);
    const void *nul = memchr(name, '\0', len);
    if (nul != nullptr) return std::string(name, static_cast<const char *>(nul) - name);
    while (len > 0 && name[len - 1] == ' ') len--;
    return std::string(name, len);
}

}  // namespace

void dezuve_sortstructure_(int *n, int *pointers, int *indices, double *values) {
    to_zero_based(*n, pointers, indices);
    DEZUVE_SortStructure(*n, pointers, indices, values);
    to_one_based(*n, pointers, indices);
}

void dezuve_defer_(int *token, int *k) { DEZUVE_Defer(*token, *k - 1); }
void zuzev_defer_(int *token, int *k) { DEZUVE_Defer(*token, *k - 1); }

void dezuve_ordering_(int *token, int *method) { DEZUVE_Ordering(*token, *method); }
void zuzev_ordering_(int *token, int *method) { DEZUVE_Ordering(*token, *method); }

void dezuve_preprocess_(int *token, int *n, int *pointers, int *indices, int *nonzeros, double *ops) {
    to_zero_based(*n, pointers, indices);
    DEZUVE_Preprocess(*token, *n, pointers, indices, nonzeros, ops);
    to_one_based(*n, pointers, indices);
}

void zuzev_preprocess_(int *token, int *n, int *pointers, int *indices, int *nonzeros, double *ops) {
    to_zero_based(*n, pointers, indices);
    ZUZEV_Preprocess(*token, *n, pointers, indices, nonzeros, ops);
    to_one_based(*n, pointers, indices);
}

void dezuve_factor_(int *token, int *n, int *pointers, int *indices, double *values) {
    to_zero_based(*n, pointers, indices);
    DEZUVE_Factor(*token, *n, pointers, indices, values);
    to_one_based(*n, pointers, indices);
}

void zuzev_factor_(int *token, int *n, int *pointers, int *indices, double *values) {
    to_zero_based(*n, pointers, indices);
    ZUZEV_Factor(*token, *n, pointers, indices, values);
    to_one_based(*n, pointers, indices);
}

void dezuve_unload_(int *token, char *filename, std::size_t filename_length) {
    std::string name = fortran_name(filename, filename_length);
    DEZUVE_Unload(*token, name.data());
}

void zuzev_unload_(int *token, char *filename, std::size_t filename_length) {
    std::string name = fortran_name(filename, filename_length);
    ZUZEV_Unload(*token, name.data());
}

void dezuve_solve_(int *token, double *x, double *b) { DEZUVE_Solve(*token, x, b); }
void zuzev_solve_(int *token, double *x, double *b) { ZUZEV_Solve(*token, x, b); }

void dezuve_destroy_(int *token) { DEZUVE_Destroy(*token); }
void zuzev_destroy_(int *token) { ZUZEV_Destroy(*token); }
