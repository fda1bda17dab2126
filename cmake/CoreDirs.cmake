# The folders of the headless core, lowest layer first: the desktop build and the
# page build compile the same list (the allowed arrows between them are
# scripts/check-layers.py's).
set(XIYOU_CORE_DIRS engine scene rules save flow battle overworld hub city hero inventory companions
    activities online wiring)
