/* The control block of the fake protocol modules built for the tests
 * (fake_module.cpp): what the module's protocol objects were asked to do,
 * and what they answer.  Each module exports it as "fake_control"; it is
 * plain C so that the C test of the binding reads it too. */
#ifndef TESTS_VORR_FAKE_MODULE_H
#define TESTS_VORR_FAKE_MODULE_H

#include "platform/vorrutil/vorr_types.h"

typedef struct FakeControl {
  int constructed;          /* "constructor" calls that made an object */
  int destroyed;            /* objects deleted */
  int opens;                /* Open calls */
  int open_result;          /* what Open returns ... */
  int open_error;           /* ... and leaves as the error code */
  int op_result;            /* what every other operation returns ... */
  int op_error;             /* ... and leaves as the error code */
  VorrFdSelect fds[8];      /* the objects' descriptor list */
  int last_flags;           /* flags of the last Open */
  char last_url[512];       /* URL of the last Open */
  char last_extra[128];     /* extra text of the last Open ("(null)" for none) */
  int last_header_count;    /* headers the last Open received */
  const void *last_attrs;   /* the header store the last Open received */
  char last_test_header[128]; /* its "X-Test" value ("" when absent) */
  char log[4096];           /* one line per call after the constructor */
} FakeControl;

#endif
