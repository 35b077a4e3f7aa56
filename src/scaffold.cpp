// Temporary empty definitions of this wave's new operations, so that every branch links while they are built.
