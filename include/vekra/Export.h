// Symbol visibility for the Vekra libraries. Everything is built with hidden
// visibility; VEKRA_API marks what a library (the core, the drawing) exports, so that every
// polymorphic framework class has one home whose type information the module,
// the command and the tests all see.
#ifndef VEKRA_EXPORT_H
#define VEKRA_EXPORT_H

#define VEKRA_API __attribute__((visibility("default")))

#endif
