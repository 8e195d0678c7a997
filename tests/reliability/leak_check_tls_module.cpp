// A module with a thread-local block of 24 bytes, as Mesa's shader compiler (libLLVM-15) has:
// leak_check_fixture loads it with dlopen, so that each thread's block is allocated on the heap
// the first time the thread touches it.
extern "C" {

thread_local long tlsBlock[3];

// The start of this thread's block, allocating it on the first call.
long* tlsBlockStart() {
  return &tlsBlock[0];
}
}
