// A layer whose sources have not arrived yet still builds as a library.
