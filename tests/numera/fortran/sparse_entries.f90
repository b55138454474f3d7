! The sparse entries called from Fortran with 1-based arrays: a symmetric
! 2-D Laplacian through the dezuve_ forms and an unsymmetric
! convection-diffusion matrix through the zuzev_ forms, solved with small
! residuals; the structure comes back unchanged from every form; the sort;
! unload names with and without a NUL; dezuve_factor on a ZUZEV system.
! Run with an argument, the program makes one bad call instead (the parent
! run checks its message and exit status).
program sparse_entries
  implicit none
  integer, parameter :: g = 12, n = g * g, maxnz = 5 * n
  integer :: sp(n + 1), si(maxnz), up(n + 1), ui(maxnz), sp0(n + 1), si0(maxnz), up0(n + 1), ui0(maxnz)
  double precision :: sv(maxnz), uv(maxnz), b(n), x(n), x2(n), ops
  integer :: t, k, method, nz, unz, snz, i
  character(len=64) :: arg
  logical :: there
  integer(8) :: fsize

  if (command_argument_count() > 0) then
    call get_command_argument(1, arg)
    call bad_call(trim(arg))
    stop 0
  end if

  call symmetric(sp, si, sv, snz)
  call unsymmetric(up, ui, uv, unz)
  sp0 = sp
  si0 = si
  up0 = up
  ui0 = ui
  do i = 1, n
    b(i) = 1d0 + mod(i, 5)
  end do

  ! Symmetric engine.
  t = 3
  method = 1
  k = 0
  call dezuve_ordering(t, method)
  call dezuve_defer(t, k)
  call dezuve_preprocess(t, n, sp, si, nz, ops)
  call same(sp, sp0, si, si0, 1)
  if (nz < snz .or. ops <= 0d0) stop 2
  call dezuve_factor(t, n, sp, si, sv)
  call same(sp, sp0, si, si0, 3)
  call dezuve_solve(t, x, b)
  call check_sym(x, 4)
  ! 'name'//CHAR(0) names exactly the file "name".
  call dezuve_unload(t, 'fortran_sparse_sym'//char(0)//'junk')
  inquire(file='fortran_sparse_sym', exist=there, size=fsize)
  if (.not. there .or. fsize /= 8_8 * nz) stop 5
  x = 0d0
  call dezuve_solve(t, x, b)
  call check_sym(x, 6)
  call dezuve_destroy(t)

  ! Unsymmetric engine.
  t = 4
  k = 1
  call zuzev_ordering(t, method)
  call zuzev_defer(t, k)
  call zuzev_preprocess(t, n, up, ui, nz, ops)
  call same(up, up0, ui, ui0, 7)
  call zuzev_factor(t, n, up, ui, uv)
  call same(up, up0, ui, ui0, 8)
  call zuzev_solve(t, x, b)
  call check_uns(x, 9)
  ! A name without a NUL: trailing blanks are dropped.  nz is twice the
  ! values of L, so the file holds 8 * nz bytes (L and U).
  call zuzev_unload(t, 'fortran_sparse_lu    ')
  inquire(file='fortran_sparse_lu', exist=there, size=fsize)
  if (.not. there .or. fsize /= 8_8 * nz) stop 10
  x2 = 0d0
  call zuzev_solve(t, x2, b)
  if (any(x2 /= x)) stop 11
  call zuzev_destroy(t)

  ! dezuve_factor and dezuve_solve on a system preprocessed by ZUZEV run LU.
  t = 5
  call zuzev_preprocess(t, n, up, ui, nz, ops)
  call dezuve_factor(t, n, up, ui, uv)
  call same(up, up0, ui, ui0, 12)
  call dezuve_solve(t, x, b)
  call check_uns(x, 13)
  call dezuve_destroy(t)

  call sort_check()
  call child('row_n_plus_1', 'DEZUVE Error: Index out of range (3)', 20)
  call child('row_0', 'DEZUVE Error: Index out of range (-1)', 21)
  call child('unsorted', 'DEZUVE Error: non-zeros in column must appear in row-order', 22)
  open(10, file='fortran_sparse_sym')
  close(10, status='delete')
  open(10, file='fortran_sparse_lu')
  close(10, status='delete')

contains

  ! The 2-D Laplacian's lower triangle, columns 1-based.
  subroutine symmetric(p, ind, v, m)
    integer, intent(out) :: p(n + 1), ind(maxnz), m
    double precision, intent(out) :: v(maxnz)
    integer :: j
    m = 0
    do j = 1, n
      p(j) = m + 1
      call put(ind, v, m, j, 4d0)
      if (mod(j, g) /= 0) call put(ind, v, m, j + 1, -1d0)
      if (j + g <= n) call put(ind, v, m, j + g, -1d0)
    end do
    p(n + 1) = m + 1
  end subroutine symmetric

  ! Convection-diffusion: rows ascending within each column.
  subroutine unsymmetric(p, ind, v, m)
    integer, intent(out) :: p(n + 1), ind(maxnz), m
    double precision, intent(out) :: v(maxnz)
    integer :: j
    m = 0
    do j = 1, n
      p(j) = m + 1
      if (j - g >= 1) call put(ind, v, m, j - g, -1d0 + 0.3d0)
      if (mod(j - 1, g) /= 0) call put(ind, v, m, j - 1, -1d0 - 0.45d0)
      call put(ind, v, m, j, 4.1d0)
      if (mod(j, g) /= 0) call put(ind, v, m, j + 1, -1d0 + 0.45d0)
      if (j + g <= n) call put(ind, v, m, j + g, -1d0 - 0.3d0)
    end do
    p(n + 1) = m + 1
  end subroutine unsymmetric

  subroutine put(ind, v, m, r, val)
    integer, intent(inout) :: ind(maxnz), m
    double precision, intent(inout) :: v(maxnz)
    integer, intent(in) :: r
    double precision, intent(in) :: val
    m = m + 1
    ind(m) = r
    v(m) = val
  end subroutine put

  subroutine same(p, p0, ind, ind0, code)
    integer, intent(in) :: p(:), p0(:), ind(:), ind0(:), code
    if (any(p /= p0) .or. any(ind /= ind0)) stop code
  end subroutine same

  ! max |A x - b| / max |b| for the symmetric matrix given by its lower triangle.
  subroutine check_sym(xx, code)
    double precision, intent(in) :: xx(n)
    integer, intent(in) :: code
    double precision :: r(n)
    integer :: j, q
    r = -b
    do j = 1, n
      do q = sp(j), sp(j + 1) - 1
        r(si(q)) = r(si(q)) + sv(q) * xx(j)
        if (si(q) /= j) r(j) = r(j) + sv(q) * xx(si(q))
      end do
    end do
    if (maxval(abs(r)) > 1d-10 * maxval(abs(b))) stop code
  end subroutine check_sym

  subroutine check_uns(xx, code)
    double precision, intent(in) :: xx(n)
    integer, intent(in) :: code
    double precision :: r(n)
    integer :: j, q
    r = -b
    do j = 1, n
      do q = up(j), up(j + 1) - 1
        r(ui(q)) = r(ui(q)) + uv(q) * xx(j)
      end do
    end do
    if (maxval(abs(r)) > 1d-10 * maxval(abs(b))) stop code
  end subroutine check_uns

  ! dezuve_sortstructure: rows of each column ascending, values moved with
  ! them, equal rows in their order, the pointers unchanged.
  subroutine sort_check()
    integer :: p(4), ind(6), three
    double precision :: v(6)
    three = 3
    p = [1, 4, 6, 7]
    ind = [3, 1, 2, 3, 2, 3]
    v = [30d0, 10d0, 20d0, 31d0, 21d0, 32d0]
    call dezuve_sortstructure(three, p, ind, v)
    if (any(p /= [1, 4, 6, 7])) stop 14
    if (any(ind /= [1, 2, 3, 2, 3, 3])) stop 15
    if (any(v /= [10d0, 20d0, 30d0, 21d0, 31d0, 32d0])) stop 16
  end subroutine sort_check

  ! Runs this program with `what`; its output must be the line `want` and
  ! its exit status 1.
  subroutine child(what, want, code)
    character(len=*), intent(in) :: what, want
    integer, intent(in) :: code
    character(len=512) :: self, line
    integer :: st, u, ios
    call get_command_argument(0, self)
    call execute_command_line(trim(self)//' '//what//' > fortran_sparse_out.txt', exitstat=st)
    if (st /= 1) stop code
    open(newunit=u, file='fortran_sparse_out.txt', status='old')
    read(u, '(a)', iostat=ios) line
    if (ios /= 0 .or. trim(line) /= want) stop code
    read(u, '(a)', iostat=ios) line
    if (ios == 0) stop code
    close(u, status='delete')
  end subroutine child

  ! One call with a bad 1-based structure of order 3.
  subroutine bad_call(what)
    character(len=*), intent(in) :: what
    integer :: p(4), ind(4), tt, three, nnz
    double precision :: o
    three = 3
    tt = 9
    p = [1, 3, 4, 5]
    ind = [1, 2, 2, 3]
    if (what == 'row_n_plus_1') ind(2) = 4
    if (what == 'row_0') ind(4) = 0
    if (what == 'unsorted') then
      ind(1) = 2
      ind(2) = 1
      call zuzev_preprocess(tt, three, p, ind, nnz, o)
    else
      call dezuve_preprocess(tt, three, p, ind, nnz, o)
    end if
  end subroutine bad_call

end program sparse_entries
