! Every Fortran-callable transform entry, called as gfortran calls an
! external procedure (all arguments by reference, trailing underscore),
! against its C form (found with dlsym, called through ISO_C_BINDING) with the
! same values: the same result and the same data to the bit.  Exit status
! 1 on any mismatch.
module c_forms
  use iso_c_binding
  implicit none
  ! The C forms are looked up by name at run time: gfortran keeps one
  ! global name space for Fortran externals and C binding labels, so a
  ! binding label "cfft1d" would collide with the external cfft1d (the
  ! entry cfft1d_).
  abstract interface
    function t_cfft1d(job, n, a, inc, save) bind(C) result(r)
      import :: c_int, c_float_complex
      integer(c_int), value :: job, n, inc
      complex(c_float_complex) :: a(*), save(*)
      integer(c_int) :: r
    end function
    function t_zfft1d(job, n, a, inc, save) bind(C) result(r)
      import :: c_int, c_double_complex
      integer(c_int), value :: job, n, inc
      complex(c_double_complex) :: a(*), save(*)
      integer(c_int) :: r
    end function
    function t_csfft1d(job, n, a, off, inc, save) bind(C) result(r)
      import :: c_int, c_float, c_float_complex
      integer(c_int), value :: job, n, off, inc
      real(c_float) :: a(*)
      complex(c_float_complex) :: save(*)
      integer(c_int) :: r
    end function
    function t_zdfft1d(job, n, a, off, inc, save) bind(C) result(r)
      import :: c_int, c_double, c_double_complex
      integer(c_int), value :: job, n, off, inc
      real(c_double) :: a(*)
      complex(c_double_complex) :: save(*)
      integer(c_int) :: r
    end function
    function t_sfft1di(n, save) bind(C) result(p)
      import :: c_int, c_float, c_ptr
      integer(c_int), value :: n
      real(c_float) :: save(*)
      type(c_ptr) :: p
    end function
    function t_dfft1di(n, save) bind(C) result(p)
      import :: c_int, c_double, c_ptr
      integer(c_int), value :: n
      real(c_double) :: save(*)
      type(c_ptr) :: p
    end function
    function t_sfft1d(job, n, a, inc, save) bind(C) result(r)
      import :: c_int, c_float
      integer(c_int), value :: job, n, inc
      real(c_float) :: a(*), save(*)
      integer(c_int) :: r
    end function
    function t_sfft1du(job, n, a, inc, save) bind(C) result(r)
      import :: c_int, c_float
      integer(c_int), value :: job, n, inc
      real(c_float) :: a(*), save(*)
      integer(c_int) :: r
    end function
    function t_dfft1d(job, n, a, inc, save) bind(C) result(r)
      import :: c_int, c_double
      integer(c_int), value :: job, n, inc
      real(c_double) :: a(*), save(*)
      integer(c_int) :: r
    end function
    function t_dfft1du(job, n, a, inc, save) bind(C) result(r)
      import :: c_int, c_double
      integer(c_int), value :: job, n, inc
      real(c_double) :: a(*), save(*)
      integer(c_int) :: r
    end function
    function t_cfft2di(nx, ny, save) bind(C) result(p)
      import :: c_int, c_float_complex, c_ptr
      integer(c_int), value :: nx, ny
      complex(c_float_complex) :: save(*)
      type(c_ptr) :: p
    end function
    function t_zfft2di(nx, ny, save) bind(C) result(p)
      import :: c_int, c_double_complex, c_ptr
      integer(c_int), value :: nx, ny
      complex(c_double_complex) :: save(*)
      type(c_ptr) :: p
    end function
    function t_cfft2d(job, nx, ny, a, lda, save) bind(C) result(r)
      import :: c_int, c_float_complex
      integer(c_int), value :: job, nx, ny, lda
      complex(c_float_complex) :: a(*), save(*)
      integer(c_int) :: r
    end function
    function t_zfft2d(job, nx, ny, a, lda, save) bind(C) result(r)
      import :: c_int, c_double_complex
      integer(c_int), value :: job, nx, ny, lda
      complex(c_double_complex) :: a(*), save(*)
      integer(c_int) :: r
    end function
    function t_sfft2di(nx, ny, save) bind(C) result(p)
      import :: c_int, c_float, c_ptr
      integer(c_int), value :: nx, ny
      real(c_float) :: save(*)
      type(c_ptr) :: p
    end function
    function t_sfft2dui(nx, ny, save) bind(C) result(p)
      import :: c_int, c_float, c_ptr
      integer(c_int), value :: nx, ny
      real(c_float) :: save(*)
      type(c_ptr) :: p
    end function
    function t_dfft2di(nx, ny, save) bind(C) result(p)
      import :: c_int, c_double, c_ptr
      integer(c_int), value :: nx, ny
      real(c_double) :: save(*)
      type(c_ptr) :: p
    end function
    function t_dfft2dui(nx, ny, save) bind(C) result(p)
      import :: c_int, c_double, c_ptr
      integer(c_int), value :: nx, ny
      real(c_double) :: save(*)
      type(c_ptr) :: p
    end function
    function t_sfft2d(job, nx, ny, a, lda, save) bind(C) result(r)
      import :: c_int, c_float
      integer(c_int), value :: job, nx, ny, lda
      real(c_float) :: a(*), save(*)
      integer(c_int) :: r
    end function
    function t_sfft2du(job, nx, ny, a, lda, save) bind(C) result(r)
      import :: c_int, c_float
      integer(c_int), value :: job, nx, ny, lda
      real(c_float) :: a(*), save(*)
      integer(c_int) :: r
    end function
    function t_dfft2d(job, nx, ny, a, lda, save) bind(C) result(r)
      import :: c_int, c_double
      integer(c_int), value :: job, nx, ny, lda
      real(c_double) :: a(*), save(*)
      integer(c_int) :: r
    end function
    function t_dfft2du(job, nx, ny, a, lda, save) bind(C) result(r)
      import :: c_int, c_double
      integer(c_int), value :: job, nx, ny, lda
      real(c_double) :: a(*), save(*)
      integer(c_int) :: r
    end function
    function t_cfft3di(nx, ny, nz, save) bind(C) result(p)
      import :: c_int, c_float_complex, c_ptr
      integer(c_int), value :: nx, ny, nz
      complex(c_float_complex) :: save(*)
      type(c_ptr) :: p
    end function
    function t_zfft3di(nx, ny, nz, save) bind(C) result(p)
      import :: c_int, c_double_complex, c_ptr
      integer(c_int), value :: nx, ny, nz
      complex(c_double_complex) :: save(*)
      type(c_ptr) :: p
    end function
    function t_cfft3d(job, nx, ny, nz, a, ld1, ld2, save) bind(C) result(r)
      import :: c_int, c_float_complex
      integer(c_int), value :: job, nx, ny, nz, ld1, ld2
      complex(c_float_complex) :: a(*), save(*)
      integer(c_int) :: r
    end function
    function t_zfft3d(job, nx, ny, nz, a, ld1, ld2, save) bind(C) result(r)
      import :: c_int, c_double_complex
      integer(c_int), value :: job, nx, ny, nz, ld1, ld2
      complex(c_double_complex) :: a(*), save(*)
      integer(c_int) :: r
    end function
    function t_sfft3di(nx, ny, nz, save) bind(C) result(p)
      import :: c_int, c_float, c_ptr
      integer(c_int), value :: nx, ny, nz
      real(c_float) :: save(*)
      type(c_ptr) :: p
    end function
    function t_sfft3dui(nx, ny, nz, save) bind(C) result(p)
      import :: c_int, c_float, c_ptr
      integer(c_int), value :: nx, ny, nz
      real(c_float) :: save(*)
      type(c_ptr) :: p
    end function
    function t_dfft3di(nx, ny, nz, save) bind(C) result(p)
      import :: c_int, c_double, c_ptr
      integer(c_int), value :: nx, ny, nz
      real(c_double) :: save(*)
      type(c_ptr) :: p
    end function
    function t_dfft3dui(nx, ny, nz, save) bind(C) result(p)
      import :: c_int, c_double, c_ptr
      integer(c_int), value :: nx, ny, nz
      real(c_double) :: save(*)
      type(c_ptr) :: p
    end function
    function t_sfft3d(job, nx, ny, nz, a, ld1, ld2, save) bind(C) result(r)
      import :: c_int, c_float
      integer(c_int), value :: job, nx, ny, nz, ld1, ld2
      real(c_float) :: a(*), save(*)
      integer(c_int) :: r
    end function
    function t_sfft3du(job, nx, ny, nz, a, ld1, ld2, save) bind(C) result(r)
      import :: c_int, c_float
      integer(c_int), value :: job, nx, ny, nz, ld1, ld2
      real(c_float) :: a(*), save(*)
      integer(c_int) :: r
    end function
    function t_dfft3d(job, nx, ny, nz, a, ld1, ld2, save) bind(C) result(r)
      import :: c_int, c_double
      integer(c_int), value :: job, nx, ny, nz, ld1, ld2
      real(c_double) :: a(*), save(*)
      integer(c_int) :: r
    end function
    function t_dfft3du(job, nx, ny, nz, a, ld1, ld2, save) bind(C) result(r)
      import :: c_int, c_double
      integer(c_int), value :: job, nx, ny, nz, ld1, ld2
      real(c_double) :: a(*), save(*)
      integer(c_int) :: r
    end function
  end interface

  procedure(t_cfft1d), pointer :: c_cfft1d => null()
  procedure(t_zfft1d), pointer :: c_zfft1d => null()
  procedure(t_csfft1d), pointer :: c_csfft1d => null()
  procedure(t_zdfft1d), pointer :: c_zdfft1d => null()
  procedure(t_sfft1di), pointer :: c_sfft1di => null()
  procedure(t_dfft1di), pointer :: c_dfft1di => null()
  procedure(t_sfft1d), pointer :: c_sfft1d => null()
  procedure(t_sfft1du), pointer :: c_sfft1du => null()
  procedure(t_dfft1d), pointer :: c_dfft1d => null()
  procedure(t_dfft1du), pointer :: c_dfft1du => null()
  procedure(t_cfft2di), pointer :: c_cfft2di => null()
  procedure(t_zfft2di), pointer :: c_zfft2di => null()
  procedure(t_cfft2d), pointer :: c_cfft2d => null()
  procedure(t_zfft2d), pointer :: c_zfft2d => null()
  procedure(t_sfft2di), pointer :: c_sfft2di => null()
  procedure(t_sfft2dui), pointer :: c_sfft2dui => null()
  procedure(t_dfft2di), pointer :: c_dfft2di => null()
  procedure(t_dfft2dui), pointer :: c_dfft2dui => null()
  procedure(t_sfft2d), pointer :: c_sfft2d => null()
  procedure(t_sfft2du), pointer :: c_sfft2du => null()
  procedure(t_dfft2d), pointer :: c_dfft2d => null()
  procedure(t_dfft2du), pointer :: c_dfft2du => null()
  procedure(t_cfft3di), pointer :: c_cfft3di => null()
  procedure(t_zfft3di), pointer :: c_zfft3di => null()
  procedure(t_cfft3d), pointer :: c_cfft3d => null()
  procedure(t_zfft3d), pointer :: c_zfft3d => null()
  procedure(t_sfft3di), pointer :: c_sfft3di => null()
  procedure(t_sfft3dui), pointer :: c_sfft3dui => null()
  procedure(t_dfft3di), pointer :: c_dfft3di => null()
  procedure(t_dfft3dui), pointer :: c_dfft3dui => null()
  procedure(t_sfft3d), pointer :: c_sfft3d => null()
  procedure(t_sfft3du), pointer :: c_sfft3du => null()
  procedure(t_dfft3d), pointer :: c_dfft3d => null()
  procedure(t_dfft3du), pointer :: c_dfft3du => null()

  interface
    ! cfft1di_ and zfft1di_ are the table builders under another name.
    subroutine c_cffti(n, save) bind(C, name='cffti_')
      import :: c_int, c_float_complex
      integer(c_int) :: n
      complex(c_float_complex) :: save(*)
    end subroutine
    subroutine c_zffti(n, save) bind(C, name='zffti_')
      import :: c_int, c_double_complex
      integer(c_int) :: n
      complex(c_double_complex) :: save(*)
    end subroutine
  end interface

  interface
    function dlopen(file, mode) bind(C, name='dlopen') result(h)
      import :: c_ptr, c_int
      type(c_ptr), value :: file
      integer(c_int), value :: mode
      type(c_ptr) :: h
    end function
    function dlsym(h, name) bind(C, name='dlsym') result(f)
      import :: c_ptr, c_funptr, c_char
      type(c_ptr), value :: h
      character(kind=c_char) :: name(*)
      type(c_funptr) :: f
    end function
  end interface

contains

  ! Finds every C form in the running program (libnumera is loaded).
  subroutine find_c_forms()
    type(c_ptr) :: h
    type(c_funptr) :: f
    integer(c_int), parameter :: rtld_now = 2
    h = dlopen(c_null_ptr, rtld_now)
    if (.not. c_associated(h)) stop 2
    f = dlsym(h, 'cfft1d' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_cfft1d)
    f = dlsym(h, 'zfft1d' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_zfft1d)
    f = dlsym(h, 'csfft1d' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_csfft1d)
    f = dlsym(h, 'zdfft1d' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_zdfft1d)
    f = dlsym(h, 'sfft1di' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_sfft1di)
    f = dlsym(h, 'dfft1di' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_dfft1di)
    f = dlsym(h, 'sfft1d' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_sfft1d)
    f = dlsym(h, 'sfft1du' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_sfft1du)
    f = dlsym(h, 'dfft1d' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_dfft1d)
    f = dlsym(h, 'dfft1du' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_dfft1du)
    f = dlsym(h, 'cfft2di' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_cfft2di)
    f = dlsym(h, 'zfft2di' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_zfft2di)
    f = dlsym(h, 'cfft2d' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_cfft2d)
    f = dlsym(h, 'zfft2d' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_zfft2d)
    f = dlsym(h, 'sfft2di' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_sfft2di)
    f = dlsym(h, 'sfft2dui' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_sfft2dui)
    f = dlsym(h, 'dfft2di' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_dfft2di)
    f = dlsym(h, 'dfft2dui' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_dfft2dui)
    f = dlsym(h, 'sfft2d' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_sfft2d)
    f = dlsym(h, 'sfft2du' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_sfft2du)
    f = dlsym(h, 'dfft2d' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_dfft2d)
    f = dlsym(h, 'dfft2du' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_dfft2du)
    f = dlsym(h, 'cfft3di' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_cfft3di)
    f = dlsym(h, 'zfft3di' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_zfft3di)
    f = dlsym(h, 'cfft3d' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_cfft3d)
    f = dlsym(h, 'zfft3d' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_zfft3d)
    f = dlsym(h, 'sfft3di' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_sfft3di)
    f = dlsym(h, 'sfft3dui' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_sfft3dui)
    f = dlsym(h, 'dfft3di' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_dfft3di)
    f = dlsym(h, 'dfft3dui' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_dfft3dui)
    f = dlsym(h, 'sfft3d' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_sfft3d)
    f = dlsym(h, 'sfft3du' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_sfft3du)
    f = dlsym(h, 'dfft3d' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_dfft3d)
    f = dlsym(h, 'dfft3du' // c_null_char)
    if (.not. c_associated(f)) stop 2
    call c_f_procpointer(f, c_dfft3du)
  end subroutine

  ! Bit-for-bit equality of two arrays of one kind.
  logical function same_s(a, b)
    real(c_float), intent(in) :: a(:), b(:)
    same_s = all(transfer(a, 0_c_int32_t, size(a)) == transfer(b, 0_c_int32_t, size(b)))
  end function
  logical function same_d(a, b)
    real(c_double), intent(in) :: a(:), b(:)
    same_d = all(transfer(a, 0_c_int64_t, size(a)) == transfer(b, 0_c_int64_t, size(b)))
  end function
  logical function same_c(a, b)
    complex(c_float_complex), intent(in) :: a(:), b(:)
    same_c = all(transfer(a, 0_c_int32_t, 2 * size(a)) == transfer(b, 0_c_int32_t, 2 * size(b)))
  end function
  logical function same_z(a, b)
    complex(c_double_complex), intent(in) :: a(:), b(:)
    same_z = all(transfer(a, 0_c_int64_t, 2 * size(a)) == transfer(b, 0_c_int64_t, 2 * size(b)))
  end function

  ! Deterministic data, different for every seed.
  subroutine fill_d(x, seed)
    real(c_double), intent(out) :: x(:)
    integer, intent(in) :: seed
    integer :: i
    do i = 1, size(x)
      x(i) = sin(0.7d0 * i + seed) + 0.25d0 * cos(1.3d0 * i * seed)
    end do
  end subroutine

  logical function same_address(p, q)
    integer(c_intptr_t), intent(in) :: p
    type(c_ptr), intent(in) :: q
    same_address = p == transfer(q, 0_c_intptr_t)
  end function
end module

program fft_entries
  use c_forms
  implicit none
  ! The entries, called as external procedures.
  integer, external :: cfft1d, zfft1d, csfft1d, zdfft1d, sfft1d, sfft1du, dfft1d, dfft1du
  integer, external :: cfft2d, zfft2d, sfft2d, sfft2du, dfft2d, dfft2du
  integer, external :: cfft3d, zfft3d, sfft3d, sfft3du, dfft3d, dfft3du
  integer(c_intptr_t), external :: sfft1di, sfft1dui, dfft1di, dfft1dui
  integer(c_intptr_t), external :: cfft2di, zfft2di, sfft2di, sfft2dui, dfft2di, dfft2dui
  integer(c_intptr_t), external :: cfft3di, zfft3di, sfft3di, sfft3dui, dfft3di, dfft3dui

  character(len=8), parameter :: entries(38) = [character(len=8) :: &
    'cfft1di', 'cfft1d', 'csfft1d', 'zfft1di', 'zfft1d', 'zdfft1d', &
    'sfft1di', 'sfft1dui', 'sfft1d', 'sfft1du', 'dfft1di', 'dfft1dui', 'dfft1d', 'dfft1du', &
    'cfft2di', 'cfft2d', 'zfft2di', 'zfft2d', &
    'sfft2di', 'sfft2dui', 'sfft2d', 'sfft2du', 'dfft2di', 'dfft2dui', 'dfft2d', 'dfft2du', &
    'cfft3di', 'cfft3d', 'zfft3di', 'zfft3d', &
    'sfft3di', 'sfft3dui', 'sfft3d', 'sfft3du', 'dfft3di', 'dfft3dui', 'dfft3d', 'dfft3du']
  integer, parameter :: n = 12, nx = 6, ny = 5, lda = 9, tab = 512, big = 1024
  integer, parameter :: nz = 4, ld1 = 9, ld2 = 7
  integer :: i, job, failures, r1, r2, zero
  logical :: ok
  real(c_double) :: d(big)
  real(c_float), target :: s1(tab), s2(tab), sa(big), sb(big)
  real(c_double), target :: d1(tab), d2(tab), da(big), db(big)
  complex(c_float_complex), target :: c1(tab), c2(tab), ca(big), cb(big)
  complex(c_double_complex), target :: z1(tab), z2(tab), za(big), zb(big)
  integer(c_intptr_t) :: p

  call find_c_forms()
  failures = 0
  zero = 0
  call fill_d(d, 3)
  do i = 1, size(entries)
    ok = .true.
    do job = -1, 1, 2
      ! fresh inputs and tables for every call
      da = d; db = d; sa = real(d, c_float); sb = sa
      za = cmplx(d, d(big:1:-1), c_double_complex); zb = za
      ca = cmplx(za, kind=c_float_complex); cb = ca
      s1 = -1; s2 = -1; d1 = -1; d2 = -1; c1 = (-1, -1); c2 = (-1, -1); z1 = (-1, -1); z2 = (-1, -1)
      select case (trim(entries(i)))
      case ('cfft1di')
        call cfft1di(n, c1)
        call c_cffti(n, c2)
        ok = ok .and. same_c(c1, c2) .and. any(c1 /= (-1, -1))
      case ('zfft1di')
        call zfft1di(n, z1)
        call c_zffti(n, z2)
        ok = ok .and. same_z(z1, z2) .and. any(z1 /= (-1, -1))
      case ('cfft1d')
        call c_cffti(n, c1)
        r1 = cfft1d(job, n, ca, 2, c1)
        r2 = c_cfft1d(job, n, cb, 2, c1)
        ok = ok .and. r1 == 0 .and. r1 == r2 .and. same_c(ca, cb)
      case ('zfft1d')
        call c_zffti(n, z1)
        r1 = zfft1d(job, n, za, 3, z1)
        r2 = c_zfft1d(job, n, zb, 3, z1)
        ok = ok .and. r1 == 0 .and. r1 == r2 .and. same_z(za, zb)
      case ('csfft1d')
        call c_cffti(n, c1)
        r1 = csfft1d(job, n, sa, n, 1, c1)
        r2 = c_csfft1d(job, n, sb, n, 1, c1)
        ok = ok .and. r1 == 0 .and. r1 == r2 .and. same_s(sa, sb)
      case ('zdfft1d')
        call c_zffti(n, z1)
        r1 = zdfft1d(job, n, da, 1, 2, z1)
        r2 = c_zdfft1d(job, n, db, 1, 2, z1)
        ok = ok .and. r1 == 0 .and. r1 == r2 .and. same_d(da, db)
      case ('sfft1di')
        p = sfft1di(n, s1)
        ok = ok .and. same_address(p, c_loc(s1)) .and. c_associated(c_sfft1di(n, s2)) .and. same_s(s1, s2)
        ! a size the initialiser refuses: null, and nothing written
        s2 = -1
        ok = ok .and. sfft1di(zero, s2) == 0 .and. all(s2 == -1)
      case ('sfft1dui')
        p = sfft1dui(n, s1)
        ok = ok .and. same_address(p, c_loc(s1)) .and. c_associated(c_sfft1di(n, s2)) .and. same_s(s1, s2)
      case ('dfft1di')
        p = dfft1di(n, d1)
        ok = ok .and. same_address(p, c_loc(d1)) .and. c_associated(c_dfft1di(n, d2)) .and. same_d(d1, d2)
      case ('dfft1dui')
        p = dfft1dui(n, d1)
        ok = ok .and. same_address(p, c_loc(d1)) .and. c_associated(c_dfft1di(n, d2)) .and. same_d(d1, d2)
      case ('sfft1d')
        call c_check(c_sfft1di(n, s1))
        r1 = sfft1d(job, n, sa, 2, s1)
        r2 = c_sfft1d(job, n, sb, 2, s1)
        ok = ok .and. r1 == 0 .and. r1 == r2 .and. same_s(sa, sb)
      case ('sfft1du')
        call c_check(c_sfft1di(n, s1))
        r1 = sfft1du(job, n, sa, 1, s1)
        r2 = c_sfft1du(job, n, sb, 1, s1)
        ok = ok .and. r1 == 0 .and. r1 == r2 .and. same_s(sa, sb)
      case ('dfft1d')
        call c_check(c_dfft1di(n, d1))
        r1 = dfft1d(job, n, da, 1, d1)
        r2 = c_dfft1d(job, n, db, 1, d1)
        ok = ok .and. r1 == 0 .and. r1 == r2 .and. same_d(da, db)
      case ('dfft1du')
        call c_check(c_dfft1di(n, d1))
        r1 = dfft1du(job, n, da, 3, d1)
        r2 = c_dfft1du(job, n, db, 3, d1)
        ok = ok .and. r1 == 0 .and. r1 == r2 .and. same_d(da, db)
      case ('cfft2di')
        p = cfft2di(nx, ny, c1)
        ok = ok .and. same_address(p, c_loc(c1)) .and. c_associated(c_cfft2di(nx, ny, c2)) .and. same_c(c1, c2)
      case ('zfft2di')
        p = zfft2di(nx, ny, z1)
        ok = ok .and. same_address(p, c_loc(z1)) .and. c_associated(c_zfft2di(nx, ny, z2)) .and. same_z(z1, z2)
      case ('cfft2d')
        call c_check(c_cfft2di(nx, ny, c1))
        r1 = cfft2d(job, nx, ny, ca, lda, c1)
        r2 = c_cfft2d(job, nx, ny, cb, lda, c1)
        ok = ok .and. r1 == 0 .and. r1 == r2 .and. same_c(ca, cb)
      case ('zfft2d')
        call c_check(c_zfft2di(nx, ny, z1))
        r1 = zfft2d(job, nx, ny, za, lda, z1)
        r2 = c_zfft2d(job, nx, ny, zb, lda, z1)
        ok = ok .and. r1 == 0 .and. r1 == r2 .and. same_z(za, zb)
      case ('sfft2di')
        p = sfft2di(nx, ny, s1)
        ok = ok .and. same_address(p, c_loc(s1)) .and. c_associated(c_sfft2di(nx, ny, s2)) .and. same_s(s1, s2)
      case ('sfft2dui')
        p = sfft2dui(nx, ny, s1)
        ok = ok .and. same_address(p, c_loc(s1)) .and. c_associated(c_sfft2dui(nx, ny, s2)) .and. same_s(s1, s2)
      case ('dfft2di')
        p = dfft2di(nx, ny, d1)
        ok = ok .and. same_address(p, c_loc(d1)) .and. c_associated(c_dfft2di(nx, ny, d2)) .and. same_d(d1, d2)
      case ('dfft2dui')
        p = dfft2dui(nx, ny, d1)
        ok = ok .and. same_address(p, c_loc(d1)) .and. c_associated(c_dfft2dui(nx, ny, d2)) .and. same_d(d1, d2)
      case ('sfft2d')
        call c_check(c_sfft2di(nx, ny, s1))
        r1 = sfft2d(job, nx, ny, sa, lda, s1)
        r2 = c_sfft2d(job, nx, ny, sb, lda, s1)
        ok = ok .and. r1 == 0 .and. r1 == r2 .and. same_s(sa, sb)
      case ('sfft2du')
        call c_check(c_sfft2dui(nx, ny, s1))
        r1 = sfft2du(job, nx, ny, sa, lda, s1)
        r2 = c_sfft2du(job, nx, ny, sb, lda, s1)
        ok = ok .and. r1 == 0 .and. r1 == r2 .and. same_s(sa, sb)
      case ('dfft2d')
        call c_check(c_dfft2di(nx, ny, d1))
        r1 = dfft2d(job, nx, ny, da, lda, d1)
        r2 = c_dfft2d(job, nx, ny, db, lda, d1)
        ok = ok .and. r1 == 0 .and. r1 == r2 .and. same_d(da, db)
      case ('dfft2du')
        call c_check(c_dfft2dui(nx, ny, d1))
        r1 = dfft2du(job, nx, ny, da, lda, d1)
        r2 = c_dfft2du(job, nx, ny, db, lda, d1)
        ok = ok .and. r1 == 0 .and. r1 == r2 .and. same_d(da, db)
      case ('cfft3di')
        p = cfft3di(nx, ny, nz, c1)
        ok = ok .and. same_address(p, c_loc(c1)) .and. c_associated(c_cfft3di(nx, ny, nz, c2)) .and. &
          same_c(c1, c2)
      case ('cfft3d')
        call c_check(c_cfft3di(nx, ny, nz, c1))
        r1 = cfft3d(job, nx, ny, nz, ca, ld1, ld2, c1)
        r2 = c_cfft3d(job, nx, ny, nz, cb, ld1, ld2, c1)
        ok = ok .and. r1 == 0 .and. r1 == r2 .and. same_c(ca, cb)
      case ('zfft3di')
        p = zfft3di(nx, ny, nz, z1)
        ok = ok .and. same_address(p, c_loc(z1)) .and. c_associated(c_zfft3di(nx, ny, nz, z2)) .and. &
          same_z(z1, z2)
      case ('zfft3d')
        call c_check(c_zfft3di(nx, ny, nz, z1))
        r1 = zfft3d(job, nx, ny, nz, za, ld1, ld2, z1)
        r2 = c_zfft3d(job, nx, ny, nz, zb, ld1, ld2, z1)
        ok = ok .and. r1 == 0 .and. r1 == r2 .and. same_z(za, zb)
      case ('sfft3di')
        p = sfft3di(nx, ny, nz, s1)
        ok = ok .and. same_address(p, c_loc(s1)) .and. c_associated(c_sfft3di(nx, ny, nz, s2)) .and. &
          same_s(s1, s2)
      case ('sfft3dui')
        p = sfft3dui(nx, ny, nz, s1)
        ok = ok .and. same_address(p, c_loc(s1)) .and. c_associated(c_sfft3dui(nx, ny, nz, s2)) .and. &
          same_s(s1, s2)
      case ('sfft3d')
        call c_check(c_sfft3di(nx, ny, nz, s1))
        r1 = sfft3d(job, nx, ny, nz, sa, ld1, ld2, s1)
        r2 = c_sfft3d(job, nx, ny, nz, sb, ld1, ld2, s1)
        ok = ok .and. r1 == 0 .and. r1 == r2 .and. same_s(sa, sb)
      case ('sfft3du')
        call c_check(c_sfft3dui(nx, ny, nz, s1))
        r1 = sfft3du(job, nx, ny, nz, sa, ld1, ld2, s1)
        r2 = c_sfft3du(job, nx, ny, nz, sb, ld1, ld2, s1)
        ok = ok .and. r1 == 0 .and. r1 == r2 .and. same_s(sa, sb)
      case ('dfft3di')
        p = dfft3di(nx, ny, nz, d1)
        ok = ok .and. same_address(p, c_loc(d1)) .and. c_associated(c_dfft3di(nx, ny, nz, d2)) .and. &
          same_d(d1, d2)
      case ('dfft3dui')
        p = dfft3dui(nx, ny, nz, d1)
        ok = ok .and. same_address(p, c_loc(d1)) .and. c_associated(c_dfft3dui(nx, ny, nz, d2)) .and. &
          same_d(d1, d2)
      case ('dfft3d')
        call c_check(c_dfft3di(nx, ny, nz, d1))
        r1 = dfft3d(job, nx, ny, nz, da, ld1, ld2, d1)
        r2 = c_dfft3d(job, nx, ny, nz, db, ld1, ld2, d1)
        ok = ok .and. r1 == 0 .and. r1 == r2 .and. same_d(da, db)
      case ('dfft3du')
        call c_check(c_dfft3dui(nx, ny, nz, d1))
        r1 = dfft3du(job, nx, ny, nz, da, ld1, ld2, d1)
        r2 = c_dfft3du(job, nx, ny, nz, db, ld1, ld2, d1)
        ok = ok .and. r1 == 0 .and. r1 == r2 .and. same_d(da, db)
      case default
        ok = .false.
      end select
    end do
    if (.not. ok) then
      print '(a, a)', 'mismatch: ', trim(entries(i))
      failures = failures + 1
    end if
  end do

  if (failures /= 0) then
    print '(i0, a)', failures, ' entries differ from their C forms'
    stop 1
  end if
  print '(i0, a)', size(entries), ' entries agree with their C forms'

contains

  subroutine c_check(q)
    type(c_ptr), intent(in) :: q
    if (.not. c_associated(q)) then
      print '(a)', 'a C-form initialiser failed'
      stop 1
    end if
  end subroutine
end program
