/* A stand-in video library for the video probe tests: vlOpenVideo answers
 * a handle unless NOTES_TEST_NO_VIDEO_SERVICE is set, and counts the opens
 * and closes. */
#include <stdlib.h>

static int server_word;
int notes_test_video_opens;
int notes_test_video_closes;

void *vlOpenVideo(const char *server_name) {
  (void)server_name;
  ++notes_test_video_opens;
  return getenv("NOTES_TEST_NO_VIDEO_SERVICE") ? NULL : &server_word;
}

int vlCloseVideo(void *server) {
  (void)server;
  ++notes_test_video_closes;
  return 0;
}
