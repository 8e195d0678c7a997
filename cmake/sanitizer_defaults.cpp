// The sanitizer runtime's defaults for every executable of a sanitizer build (cmake/sanitize.cmake
// links this file into each). The runtime reads them before ASAN_OPTIONS, which can still set any
// of them otherwise.

// intercept_tls_get_addr=0 works around a fault of GCC 12.2's sanitizer runtime with glibc 2.36.
// Intercepting __tls_get_addr, the runtime's DTLS_on_tls_get_addr takes any dynamic TLS block that
// starts 16 bytes past a page boundary for one of glibc 2.19's, with its size and start in the 16
// bytes before it ("glibc >=2.19 suspected" at verbosity=2). Under AddressSanitizer those bytes
// are the heap chunk's own header, so LeakSanitizer's tracer later scans from a small number made
// of it and dies ("Tracer caught signal 11: addr=0xe80", "LeakSanitizer has encountered a fatal
// error") after every test of a program has passed. Mesa's shader compiler (libLLVM-15, TLS module
// 10, with a 24-byte block in each thread that compiles) made such a block now and then in the GL
// test programs (LSAN_OPTIONS=verbosity=1 shows the misread record as "DTLS 10 at
// 0x000000000d91-0x001800001e93"), in test_callbacks at nearly every run. Shown without any of this
// project's code: threads that each take a dlopen'ed module's 24-byte TLS block after a different
// number of 24-byte allocations crash the tracer in 7 runs of 10 with the interception, in none
// without it, and the 77 bytes that program leaks on purpose are reported every time;
// leak_check_fixture places the block there at once (test_sanitizer_defaults).
// Without the interception the dynamic TLS blocks are scanned as the heap blocks they are, reached
// through each thread's table of them: none of that program's 300 live blocks was taken for a
// leak, nor a block of the heap whose only pointer is kept in a dlopen'ed module's TLS.
//
// handle_abort=1: an abort() (a failed glibc or library check) prints its stack, as a crash does.
extern "C" const char* __asan_default_options() {
  return "intercept_tls_get_addr=0:handle_abort=1";
}

// ThreadSanitizer sees the memory accesses that libraries built without it make only through the
// calls it intercepts (malloc, memcpy, the pthread functions), never their atomic operations, so a
// hand-over a library makes through atomics alone looks to it like a race. Two such libraries run
// threads of their own in the program, and every report seen came from inside them, none on the
// program's data (the sound and input tests, their programs and the feeding thread's test):
// - Mesa's software driver (swrast_dri.so, or libgallium in later releases): its rasteriser
//   threads and the thread that draws hand scenes and fences over through atomics; the reports
//   pair the drawing thread's pthread_mutex_destroy or pthread_cond_destroy inside the driver
//   with a rasteriser thread's lock or broadcast of the same fence.
// - OpenAL Soft (libopenal.so.1): alBufferData and alSourceQueueBuffers hand buffers and queue
//   entries to the mixer thread through atomic pointers; the reports pair the mixer's memcpy
//   with the allocation the feeding thread's call made inside the library ("as if synchronized
//   via sleep").
// A report with a frame in either library is left out; the program's own shared data (what the
// steps publish for the feeding thread) is touched by the program's code alone, and stays
// checked.
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libopenal.so.1\n"
         "race:swrast_dri.so\n"
         "race:libgallium\n"
         "race:libopenal.so.1\n";
}
