// What the leak checker of sanitized builds lets pass in the draw tests: the
// layout engines of Graphviz 2.43 (dot's virtual edges for clusters, neato's
// work arrays) lose a little memory per layout, allocated through its own
// allocators (libgvc, libcgraph, the plugins). Read by LeakSanitizer at exit,
// which finds the function only when it is visible.
extern "C" const char* __lsan_default_suppressions();
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libgvc.so\nleak:libcgraph.so\nleak:libgvplugin_\n";
}
