# Runs a module's run_module() in this process with the given arguments,
# against the fake quorvik-cli, and hands back what it exited with.
import json
import os
import shutil
import stat
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
# The directory that holds ansible_collections/.
sys.path.insert(0, os.path.abspath(os.path.join(HERE, '..', '..', '..', '..', '..')))

from ansible.module_utils import basic  # noqa: E402
from ansible.module_utils.common.text.converters import to_bytes  # noqa: E402

PASSWORD = 'Sw0rdfish-9'


class Exited(Exception):
    def __init__(self, failed, result):
        Exception.__init__(self, result.get('msg', ''))
        self.failed = failed
        self.result = result


def _exit_json(self, **result):
    raise Exited(False, result)


def _fail_json(self, msg, **result):
    result['msg'] = msg
    raise Exited(True, result)


class ModuleTestCase(unittest.TestCase):
    """A scratch directory, a fake quorvik-cli in it, and run() to call a
    module with arguments."""

    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix='quorvik-unit-')
        self.addCleanup(shutil.rmtree, self.tmp, True)
        self.cli = os.path.join(self.tmp, 'quorvik-cli')
        with open(os.path.join(HERE, 'fake_quorvik_cli.py')) as source:
            body = source.read()
        with open(self.cli, 'w') as out:
            out.write('#!%s\n%s' % (sys.executable, body))
        os.chmod(self.cli, stat.S_IRWXU)
        self.log = os.path.join(self.tmp, 'calls.jsonl')
        self.scenario_path = os.path.join(self.tmp, 'scenario.json')
        self.scenario({})
        for name, value in (('FAKE_QUORVIK_SCENARIO', self.scenario_path),
                            ('FAKE_QUORVIK_LOG', self.log)):
            old = os.environ.get(name)
            os.environ[name] = value
            self.addCleanup(self._restore_env, name, old)
        old_password = os.environ.pop('QUORVIK_PASSWORD', None)
        self.addCleanup(self._restore_env, 'QUORVIK_PASSWORD', old_password)
        exit_json, fail_json = basic.AnsibleModule.exit_json, basic.AnsibleModule.fail_json
        basic.AnsibleModule.exit_json = _exit_json
        basic.AnsibleModule.fail_json = _fail_json

        def restore_exits():
            basic.AnsibleModule.exit_json = exit_json
            basic.AnsibleModule.fail_json = fail_json
        self.addCleanup(restore_exits)

    @staticmethod
    def _restore_env(name, old):
        if old is None:
            os.environ.pop(name, None)
        else:
            os.environ[name] = old

    def scenario(self, answers):
        with open(self.scenario_path, 'w') as out:
            json.dump(answers, out)

    def calls(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log) as handle:
            return [json.loads(line) for line in handle]

    def run_module(self, module, check_mode=False, diff=False, **args):
        params = dict(connect_to='127.0.0.1:2323', password=PASSWORD, quorvik_cli=self.cli)
        params.update(args)
        params = {k: v for k, v in params.items() if v is not None}
        params['_ansible_check_mode'] = check_mode
        params['_ansible_diff'] = diff
        params['_ansible_remote_tmp'] = self.tmp
        params['_ansible_tmpdir'] = self.tmp
        params['_ansible_keep_remote_files'] = False
        basic._ANSIBLE_ARGS = to_bytes(json.dumps({'ANSIBLE_MODULE_ARGS': params}))
        try:
            module.run_module()
        except Exited as exited:
            return exited
        finally:
            basic._ANSIBLE_ARGS = None
        self.fail('the module returned without exit_json or fail_json')


def records(*items):
    """JSON-lines output of the given records."""
    return ''.join(json.dumps(item) + '\n' for item in items)
