// Keeps a subsystem's object library valid while the subsystem has no source of its own.
