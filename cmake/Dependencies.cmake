# Outside libraries.  LAPACK and BLAS are Debian's reference builds, named
# by their own paths: when OpenBLAS is installed the system's generic
# liblapack.so.3 switches to OpenBLAS's LAPACK, which is not what we link.
find_package(OpenMP REQUIRED COMPONENTS C CXX)
find_package(Threads REQUIRED)

find_library(NUMERA_REF_BLAS NAMES libblas.so.3 blas
  PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/blas NO_DEFAULT_PATH)
find_library(NUMERA_REF_LAPACK NAMES liblapack.so.3 lapack
  PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/lapack NO_DEFAULT_PATH)
if(NOT NUMERA_REF_BLAS)
  find_library(NUMERA_REF_BLAS NAMES blas REQUIRED)
endif()
if(NOT NUMERA_REF_LAPACK)
  find_library(NUMERA_REF_LAPACK NAMES lapack REQUIRED)
endif()
message(STATUS "Reference BLAS: ${NUMERA_REF_BLAS}")
message(STATUS "Reference LAPACK: ${NUMERA_REF_LAPACK}")
# The reference libraries share their sonames (liblapack.so.3, libblas.so.3)
# with the system's alternatives, which may point at OpenBLAS, whose dgesv_
# never calls our dgetrf_.  Programs linked with libnumera therefore carry a
# run path to the reference libraries' own directories (pkg-config file,
# CMake package and libnumera itself), so the loader finds them by soname.
get_filename_component(NUMERA_REF_LAPACK_DIR ${NUMERA_REF_LAPACK} DIRECTORY)
get_filename_component(NUMERA_REF_BLAS_DIR ${NUMERA_REF_BLAS} DIRECTORY)
