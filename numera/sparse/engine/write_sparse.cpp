// Harwell-Boeing dump of a compressed sparse column structure, with values
// and a right-hand side when given: DEZUVE_WriteSparse.
#include <cstdio>
#include <cstdlib>

#include "numera/sparse/engine/engine.hpp"

using namespace numera_sparse;

namespace {

// Decimal digits of v >= 0, 0 for v = 0 (so that a width 1 + digits is 1).
int digits(long long v) {
    int d = 0;
    while (v > 0) {
        d++;
        v /= 10;
    }
    return d;
}

long long lines_of(long long count, long long per_line) {
    return count > 0 ? (count + per_line - 1) / per_line : 0;
}

// One data section: numbers written one by one, a newline after every
// full line and after an incomplete last line.
class Section {
public:
    Section(FILE *f, int per_line) : f_(f), per_line_(per_line) {}
    ~Section() {
        if (on_line_ > 0) fputc('\n', f_);
    }
    void integer(int width, long long v) {
        fprintf(f_, "%*lld", width, v);
        next();
    }
    void real(double v) {
        fprintf(f_, "%20.12e", v);
        next();
    }

private:
    void next() {
        if (++on_line_ == per_line_) {
            fputc('\n', f_);
            on_line_ = 0;
        }
    }
    FILE *f_;
    int per_line_;
    int on_line_ = 0;
};

}  // namespace

void DEZUVE_WriteSparse(FILE *file, int n, int *pointers, int *indices, double *values, double *rhs,
                        char *key, int lower) {
    const char *k = key != nullptr ? key : "";
    long long m = 0;
    if (lower) {
        m = n;
        for (int j = 0; j < n; j++)
            for (int p = pointers[j]; p < pointers[j + 1]; p++)
                if (indices[p] > j) m++;
    } else {
        m = n > 0 ? pointers[n] : 0;
    }
    const int wp = 1 + digits(m), kp = 80 / wp;
    const int wi = 1 + digits(n), ki = 80 / wi;
    const long long ptr_lines = lines_of(static_cast<long long>(n) + 1, kp);
    const long long ind_lines = lines_of(m, ki);
    const long long val_lines = values != nullptr ? lines_of(m, 4) : 0;
    const long long rhs_lines = rhs != nullptr ? lines_of(n, 4) : 0;

    fprintf(file, "%72s%8s\n", "", k);
    fprintf(file, "%14lld%14lld%14lld%14lld%14lld\n", ptr_lines + ind_lines + val_lines + rhs_lines,
            ptr_lines, ind_lines, val_lines, rhs_lines);
    fprintf(file, "PSA%11s", "");
    fprintf(file, "%14d%14d%14lld%14d\n", n, n, m, 0);
    fprintf(file, "(%2dI%d)          (%2dI%d)          (4E20.12)         (4E20.12)%4s\n", kp, wp, ki, wi,
            "");
    if (rhs != nullptr) fprintf(file, "F%79s\n", "");

    if (lower) {
        // The lower triangle with the diagonal: each column starts with its
        // diagonal (stored or not), then its stored rows below it in order.
        {
            Section ptr(file, kp);
            long long start = 1;
            for (int j = 0; j < n; j++) {
                ptr.integer(wp, start);
                start++;
                for (int p = pointers[j]; p < pointers[j + 1]; p++)
                    if (indices[p] > j) start++;
            }
            ptr.integer(wp, m + 1);
        }
        {
            Section ind(file, ki);
            for (int j = 0; j < n; j++) {
                ind.integer(wi, j + 1);
                for (int p = pointers[j]; p < pointers[j + 1]; p++)
                    if (indices[p] > j) ind.integer(wi, static_cast<long long>(indices[p]) + 1);
            }
        }
        if (values != nullptr) fail("Can only translate structure to lower-triangular\n");
    } else {
        {
            Section ptr(file, kp);
            for (int j = 0; j <= n; j++) ptr.integer(wp, static_cast<long long>(pointers[j]) + 1);
        }
        {
            Section ind(file, ki);
            for (long long p = 0; p < m; p++) ind.integer(wi, static_cast<long long>(indices[p]) + 1);
        }
        if (values != nullptr) {
            Section val(file, 4);
            for (long long p = 0; p < m; p++) val.real(values[p]);
        }
    }
    if (rhs != nullptr) {
        Section r(file, 4);
        for (int i = 0; i < n; i++) r.real(rhs[i]);
    }
}
