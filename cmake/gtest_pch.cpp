// The object that carries the precompiled GoogleTest headers the test programs share.
