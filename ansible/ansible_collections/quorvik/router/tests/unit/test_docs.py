# Each module's DOCUMENTATION, EXAMPLES and RETURN as ansible-doc shows them,
# and its documented options the same as the ones it takes.
import json
import os
import shutil
import subprocess
import unittest

from harness import HERE

from ansible.module_utils import basic
from ansible_collections.quorvik.router.plugins.modules import command, facts, restore, snapshot

MODULES = {'facts': facts, 'snapshot': snapshot, 'restore': restore, 'command': command}
ANSIBLE_DOC = shutil.which('ansible-doc') or ('/usr/bin/ansible-doc' if os.path.exists('/usr/bin/ansible-doc')
                                              else None)
COLLECTIONS = os.path.abspath(os.path.join(HERE, '..', '..', '..', '..', '..'))


class Captured(Exception):
    pass


def taken_options(module):
    """The argument spec the module hands AnsibleModule."""
    seen = {}
    original = basic.AnsibleModule.__init__

    def capture(self, argument_spec, **kwargs):
        seen['spec'] = argument_spec
        raise Captured()
    basic.AnsibleModule.__init__ = capture
    try:
        module.run_module()
    except Captured:
        pass
    finally:
        basic.AnsibleModule.__init__ = original
    return seen['spec']


@unittest.skipUnless(ANSIBLE_DOC, 'ansible-doc is not installed')
class DocumentationTest(unittest.TestCase):

    def ansible_doc(self, *args):
        env = dict(os.environ, ANSIBLE_COLLECTIONS_PATH=COLLECTIONS, ANSIBLE_NOCOLOR='1')
        process = subprocess.run([ANSIBLE_DOC] + list(args), env=env, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE)
        self.assertEqual(process.returncode, 0, process.stderr)
        self.assertEqual(process.stderr.strip(), b'', process.stderr)  # no warnings: the docs parse
        return process.stdout.decode()

    def test_every_module_documents_what_it_takes_and_returns(self):
        names = ['quorvik.router.' + name for name in MODULES]
        docs = json.loads(self.ansible_doc('--json', *names))
        for name, module in MODULES.items():
            with self.subTest(name):
                entry = docs['quorvik.router.' + name]
                self.assertTrue(entry['examples'].strip())
                self.assertTrue(entry['return'])
                documented = entry['doc']['options']
                spec = taken_options(module)
                self.assertEqual(sorted(documented), sorted(spec))
                for option, taken in spec.items():
                    self.assertEqual(documented[option].get('type', 'str'), taken.get('type', 'str'), option)
                    self.assertEqual(documented[option].get('default'), taken.get('default'), option)
                    self.assertEqual(bool(documented[option].get('required')), bool(taken.get('required')),
                                     option)
                    self.assertEqual(documented[option].get('choices'), taken.get('choices'), option)
                self.assertTrue(spec['password'].get('no_log'))

    def test_ansible_doc_shows_the_restore_module(self):
        text = self.ansible_doc('quorvik.router.restore')
        for part in ('QUORVIK.ROUTER.RESTORE', 'OPTIONS', '= src', '= password', 'EXAMPLES:', 'RETURN VALUES:',
                     'restore --dry-run'):
            self.assertIn(part, text)


if __name__ == '__main__':
    unittest.main()
