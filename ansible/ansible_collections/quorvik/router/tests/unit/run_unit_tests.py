# Runs the modules' unit tests; exit status 77 (skipped) when this Python
# has no ansible-core to import.
import os
import sys
import unittest

try:
    import ansible.module_utils.basic  # noqa: F401
except ImportError:
    print('skipped: %s has no ansible-core (Debian package ansible-core; scripts/deps.sh)' % sys.executable)
    sys.exit(77)

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
suite = unittest.defaultTestLoader.discover(here, pattern='test_*.py', top_level_dir=here)
sys.exit(0 if unittest.TextTestRunner(verbosity=1).run(suite).wasSuccessful() else 1)
