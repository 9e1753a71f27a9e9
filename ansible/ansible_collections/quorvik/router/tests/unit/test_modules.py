# The modules' argument handling and result mapping, against a fake
# quorvik-cli (a real process, so that its command line, environment and
# standard input are what the modules really hand it).
import json
import os
import stat
import unittest

from harness import PASSWORD, ModuleTestCase, records

from ansible_collections.quorvik.router.plugins.modules import command, facts, restore, snapshot

TEXT_WITH_SECRETS = '''# Quorvik snapshot of the router's set-up
# This file holds the router's secrets (the PPP password, the write communities): keep it private.

[Line Configuration]
User Name = demo@isp
Password = ppp-secret

[SNMP]
Access Right | Community | IP Address = Read | public |
Access Right | Community | IP Address = Write | write-secret |
'''

JSON_SNAPSHOT = {
    'Line Configuration': {'User Name': 'demo@isp', 'Password': '********'},
    'Route Table': [{'Label': 'office', 'Dest IP': '10.1.0.0', 'Next Hop': '192.168.1.254',
                     'Mask': 'ff:ff:0:0'}],
    'About': {'Firmware version': '4.1.7'},
}


class SharedOptionsTest(ModuleTestCase):

    def test_the_password_reaches_quorvik_cli_through_the_environment_only(self):
        self.scenario({'exec': {'stdout': records({'record': 'reply', 'line': 'version', 'text': 'v'})}})
        exited = self.run_module(command, lines=['version'], pace='prompt')
        self.assertFalse(exited.failed, exited.result)
        (call,) = self.calls()
        self.assertEqual(call['password'], PASSWORD)
        self.assertNotIn(PASSWORD, ' '.join(call['argv']))
        self.assertEqual(call['stdin'], '')  # no terminal: never a password prompt
        self.assertEqual(call['argv'][:5], ['--json', '--pace', 'prompt', '--connect-to', '127.0.0.1:2323'])

    def test_address_pace_default_and_password_from_the_environment(self):
        os.environ['QUORVIK_PASSWORD'] = 'from-env'
        self.scenario({'exec': {}})
        exited = self.run_module(command, lines=['version'], connect_to=None, address='192.168.1.1',
                                 password=None)
        self.assertFalse(exited.failed, exited.result)
        (call,) = self.calls()
        self.assertEqual(call['argv'][:5], ['--json', '--pace', 'fixed', '--address', '192.168.1.1'])
        self.assertEqual(call['password'], 'from-env')

    def test_router_options_that_cannot_be_used_fail_before_quorvik_cli_runs(self):
        cases = [
            ('both', dict(address='192.168.1.1'), 'mutually exclusive'),
            ('neither', dict(connect_to=None), 'one of the following is required'),
            ('no password', dict(password=None), 'password'),
            ('bad pace', dict(pace='quick'), 'pace'),
            ('missing program', dict(quorvik_cli='/nonexistent/quorvik-cli'), 'not found'),
        ]
        for name, args, message in cases:
            with self.subTest(name):
                exited = self.run_module(command, lines=['version'], **args)
                self.assertTrue(exited.failed)
                self.assertIn(message, exited.result['msg'])
        self.assertEqual(self.calls(), [])

    def test_the_boxes_quorvik_cli_showed_are_the_failures_message(self):
        self.scenario({'snapshot': {'rc': 1, 'stdout': records(
            {'record': 'box', 'caption': 'Error', 'text': 'Unable to send password\n'})}})
        exited = self.run_module(facts)
        self.assertTrue(exited.failed)
        self.assertEqual(exited.result['msg'], 'reading the router failed: Error: Unable to send password\n')
        self.scenario({'exec': {'rc': 6, 'stdout': records(
            {'record': 'notice', 'caption': 'Possible Errors',
             'lines': ['1. Please check that the DSL Router is On.', '2. Check the cable.']})}})
        exited = self.run_module(command, lines=['version'])
        self.assertIn('1. Please check that the DSL Router is On. / 2. Check the cable.', exited.result['msg'])

    def test_every_exit_status_fails_the_task_with_quorvik_clis_message(self):
        cases = [
            (1, 'Unable to send password\n', 'Unable to send password'),
            (1, '', 'the router refused the password'),
            (2, '', 'cannot use'),
            (3, 'Route Table: the router did not answer\n', 'Route Table: the router did not answer'),
            (3, '', 'exchange with the router failed'),
            (4, '', 'question'),
            (5, '', 'refused a change'),
            (6, 'Winsock connection is not created\n', 'Winsock connection is not created'),
            (6, '', 'could not be reached'),
            (9, '', 'exit status 9'),
        ]
        for rc, stderr, message in cases:
            with self.subTest(rc=rc, stderr=stderr):
                self.scenario({'snapshot': {'rc': rc, 'stderr': stderr}})
                exited = self.run_module(facts)
                self.assertTrue(exited.failed)
                self.assertEqual(exited.result['rc'], rc)
                self.assertIn(message, exited.result['msg'])


class FactsTest(ModuleTestCase):

    def test_the_json_snapshot_becomes_the_quorvik_facts(self):
        self.scenario({'snapshot': {'write': json.dumps(JSON_SNAPSHOT)}})
        exited = self.run_module(facts, check_mode=True)
        self.assertFalse(exited.failed, exited.result)
        self.assertFalse(exited.result['changed'])
        self.assertEqual(exited.result['ansible_facts'], {'quorvik': JSON_SNAPSHOT})
        (call,) = self.calls()
        self.assertEqual(call['argv'][5:8], ['snapshot', '--format', 'json'])
        self.assertNotIn('--with-secrets', call['argv'])
        self.assertFalse(os.path.exists(call['argv'][-1]))  # the scratch file is gone

    def test_a_secret_in_the_clear_is_masked_in_the_facts(self):
        clear = dict(JSON_SNAPSHOT, **{'Line Configuration': {'Password': 'ppp-secret'},
                                       'SNMP': [{'Access Right': 'Write', 'Community': 'w'},
                                                {'Access Right': 'Read', 'Community': 'public'}]})
        self.scenario({'snapshot': {'write': json.dumps(clear)}})
        got = self.run_module(facts).result['ansible_facts']['quorvik']
        self.assertEqual(got['Line Configuration'], {'Password': '********'})
        self.assertEqual(got['SNMP'], [{'Access Right': 'Write', 'Community': '********'},
                                       {'Access Right': 'Read', 'Community': 'public'}])

    def test_a_value_that_is_not_utf8_keeps_its_escapes(self):
        self.scenario({'snapshot': {'write': json.dumps(
            {'About': {'Firmware version': {'escaped': '4.1\\x80'}},
             'SNMP': [{'Access Right': 'Write', 'Community': {'escaped': 'w\\xff'}}]})}})
        got = self.run_module(facts).result['ansible_facts']['quorvik']
        self.assertEqual(got['About'], {'Firmware version': '4.1\\x80'})
        self.assertEqual(got['SNMP'], [{'Access Right': 'Write', 'Community': '********'}])

    def test_a_snapshot_that_is_not_json_fails(self):
        self.scenario({'snapshot': {'write': '[About]\nFirmware version = 4.1.7\n'}})
        exited = self.run_module(facts)
        self.assertTrue(exited.failed)
        self.assertIn('not JSON', exited.result['msg'])


class SnapshotTest(ModuleTestCase):

    def setUp(self):
        ModuleTestCase.setUp(self)
        self.dest = os.path.join(self.tmp, 'router.txt')

    def mode(self):
        return stat.S_IMODE(os.stat(self.dest).st_mode)

    def leftovers(self):
        return [n for n in os.listdir(self.tmp) if n.startswith('.quorvik-')]

    def test_changed_is_whether_the_files_content_changed(self):
        self.scenario({'snapshot': {'write': '[About]\nFirmware version = 4.1.7\n'}})
        first = self.run_module(snapshot, dest=self.dest)
        second = self.run_module(snapshot, dest=self.dest)
        self.scenario({'snapshot': {'write': '[About]\nFirmware version = 4.1.8\n'}})
        third = self.run_module(snapshot, dest=self.dest)
        self.assertEqual([first.result['changed'], second.result['changed'], third.result['changed']],
                         [True, False, True])
        with open(self.dest) as handle:
            self.assertEqual(handle.read(), '[About]\nFirmware version = 4.1.8\n')
        self.assertEqual(self.leftovers(), [])
        self.assertEqual(self.calls()[0]['argv'][5:8], ['snapshot', '--format', 'text'])

    def test_with_secrets_the_file_is_its_owners_only(self):
        with open(self.dest, 'w') as out:
            out.write(TEXT_WITH_SECRETS)
        os.chmod(self.dest, 0o644)
        self.scenario({'snapshot': {'write': TEXT_WITH_SECRETS}})
        exited = self.run_module(snapshot, dest=self.dest, with_secrets=True, format='json')
        self.assertTrue(exited.result['changed'])  # the same text, but it was readable by others
        self.assertEqual(self.mode(), 0o600)
        self.assertEqual(exited.result['mode'], '0600')
        self.assertIn('--with-secrets', self.calls()[0]['argv'])
        self.assertIn('json', self.calls()[0]['argv'])
        again = self.run_module(snapshot, dest=self.dest, with_secrets=True, format='json')
        self.assertFalse(again.result['changed'])

    def test_check_mode_reads_but_leaves_the_file_alone(self):
        self.scenario({'snapshot': {'write': '[About]\nFirmware version = 4.1.7\n'}})
        exited = self.run_module(snapshot, check_mode=True, dest=self.dest)
        self.assertTrue(exited.result['changed'])
        self.assertFalse(os.path.exists(self.dest))
        self.assertEqual(self.leftovers(), [])

    def test_a_failed_read_leaves_the_file_as_it_was(self):
        with open(self.dest, 'w') as out:
            out.write('old\n')
        self.scenario({'snapshot': {'rc': 3, 'stderr': 'DHCP: the router did not answer\n'}})
        exited = self.run_module(snapshot, dest=self.dest)
        self.assertTrue(exited.failed)
        self.assertIn('DHCP: the router did not answer', exited.result['msg'])
        with open(self.dest) as handle:
            self.assertEqual(handle.read(), 'old\n')
        self.assertEqual(self.leftovers(), [])

    def test_the_diff_masks_the_secrets_the_file_holds(self):
        old = TEXT_WITH_SECRETS.replace('ppp-secret', 'old-ppp')
        with open(self.dest, 'w') as out:
            out.write(old)
        self.scenario({'snapshot': {'write': TEXT_WITH_SECRETS}})
        diff = self.run_module(snapshot, diff=True, dest=self.dest, with_secrets=True).result['diff']
        for text in (diff['before'], diff['after']):
            self.assertIn('Password = ********', text)
            self.assertIn('Write | ******** |', text)
            self.assertIn('Read | public |', text)
            for secret in ('ppp-secret', 'old-ppp', 'write-secret'):
                self.assertNotIn(secret, text)

    def test_a_missing_directory_fails_before_the_router_is_read(self):
        exited = self.run_module(snapshot, dest=os.path.join(self.tmp, 'no', 'such.txt'))
        self.assertTrue(exited.failed)
        self.assertEqual(self.calls(), [])


class RestoreTest(ModuleTestCase):

    def setUp(self):
        ModuleTestCase.setUp(self)
        self.src = os.path.join(self.tmp, 'router.txt')
        with open(self.src, 'w') as out:
            out.write(TEXT_WITH_SECRETS)

    def test_check_mode_is_a_dry_run_and_reports_its_commands(self):
        self.scenario({'restore': {'stdout': records(
            {'record': 'note', 'text': "kept the router's Password: the file holds ********"},
            {'record': 'command', 'line': 'ip route delete lab\r\n'},
            {'record': 'command', 'line': 'config save\r\n'},
            {'record': 'restored', 'changed': False, 'saved': False, 'pages': []})}})
        exited = self.run_module(restore, check_mode=True, src=self.src)
        self.assertFalse(exited.failed, exited.result)
        self.assertTrue(exited.result['changed'])
        self.assertEqual(exited.result['notes'], ["kept the router's Password: the file holds ********"])
        self.assertEqual(exited.result['commands'], ['ip route delete lab', 'config save'])
        (call,) = self.calls()
        self.assertEqual(call['argv'][5:], ['restore', '--dry-run', self.src])

    def test_check_mode_on_an_unchanged_router_changes_nothing(self):
        self.scenario({'restore': {'stdout': records(
            {'record': 'restored', 'changed': False, 'saved': False, 'pages': []})}})
        exited = self.run_module(restore, check_mode=True, src=self.src)
        self.assertFalse(exited.result['changed'])
        self.assertEqual(exited.result['commands'], [])

    def test_changed_is_whether_the_router_took_a_change(self):
        cases = [
            ({'record': 'restored', 'changed': True, 'saved': True, 'pages': ['Route Table', 'SNMP']},
             True, ['Route Table', 'SNMP']),
            ({'record': 'restored', 'changed': False, 'saved': False, 'pages': []}, False, []),
        ]
        for record, changed, pages in cases:
            with self.subTest(changed=changed):
                self.scenario({'restore': {'stdout': records(record)}})
                exited = self.run_module(restore, src=self.src)
                self.assertFalse(exited.failed, exited.result)
                self.assertEqual(exited.result['changed'], changed)
                self.assertEqual(exited.result['pages'], pages)
                self.assertEqual(exited.result['saved'], record['saved'])
                self.assertNotIn('--dry-run', self.calls()[-1]['argv'])

    def test_a_restore_without_its_record_is_no_success(self):
        self.scenario({'restore': {'stdout': ''}})
        exited = self.run_module(restore, src=self.src)
        self.assertTrue(exited.failed)
        self.assertIn('"restored" record', exited.result['msg'])

    def test_a_restore_that_stops_fails_with_quorvik_clis_message(self):
        self.scenario({'restore': {'rc': 3, 'stderr': 'restore stopped at DHCP: the router did not answer; '
                                                      'changed before: Route Table\n',
                                   'stdout': records({'record': 'command', 'line': 'ip route delete lab\r\n'},
                                                     {'record': 'restored', 'changed': True, 'saved': False,
                                                      'pages': ['Route Table']})}})
        exited = self.run_module(restore, src=self.src)
        self.assertTrue(exited.failed)
        self.assertEqual(exited.result['rc'], 3)
        self.assertIn('restore stopped at DHCP', exited.result['msg'])
        self.assertEqual(exited.result['pages'], ['Route Table'])
        self.assertTrue(exited.result['changed'])

    def test_a_missing_file_fails_before_the_router_is_read(self):
        exited = self.run_module(restore, src=os.path.join(self.tmp, 'none.txt'))
        self.assertTrue(exited.failed)
        self.assertEqual(self.calls(), [])

    def test_the_diff_is_the_routers_set_up_and_the_files_masked(self):
        router_text = TEXT_WITH_SECRETS.replace('Password = ppp-secret', 'Password = ********') \
            .replace('write-secret', '********').replace('This file holds', 'Masked:')
        self.scenario({'snapshot': {'write': router_text},
                       'restore': {'stdout': records({'record': 'restored', 'changed': False,
                                                      'saved': False, 'pages': []})}})
        diff = self.run_module(restore, diff=True, src=self.src).result['diff']
        self.assertEqual(diff['before'], diff['after'])  # the same set-up; comments and secrets aside
        self.assertNotIn('write-secret', diff['after'])
        self.assertNotIn('#', diff['after'])
        self.assertEqual([c['argv'][5] for c in self.calls()], ['snapshot', 'restore'])
        self.assertNotIn('--with-secrets', self.calls()[0]['argv'])

    def test_a_json_file_is_compared_with_a_json_reading(self):
        with open(self.src, 'w') as out:
            json.dump(JSON_SNAPSHOT, out)
        self.scenario({'snapshot': {'write': json.dumps(JSON_SNAPSHOT)},
                       'restore': {'stdout': records({'record': 'restored', 'changed': False,
                                                      'saved': False, 'pages': []})}})
        diff = self.run_module(restore, diff=True, src=self.src).result['diff']
        self.assertEqual(self.calls()[0]['argv'][5:8], ['snapshot', '--format', 'json'])
        self.assertEqual(json.loads(diff['before']), JSON_SNAPSHOT)
        self.assertEqual(diff['before'], diff['after'])


class CommandTest(ModuleTestCase):

    def test_each_reply_without_echo_and_prompt(self):
        self.scenario({'exec': {'stdout': records(
            {'record': 'reply', 'line': 'version', 'text': 'Quorvik Router Version 4.1.7',
             'raw': 'version\r\nQuorvik Router Version 4.1.7\r\n> '},
            {'record': 'reply', 'line': 'ip route', 'text': 'office 10.1.0.0\nlab 10.2.0.0',
             'raw': 'ip route\r\noffice 10.1.0.0\r\nlab 10.2.0.0\r\n> '})}})
        exited = self.run_module(command, lines=['version', 'ip route'])
        self.assertFalse(exited.failed, exited.result)
        self.assertFalse(exited.result['changed'])
        self.assertEqual(exited.result['stdout'], ['Quorvik Router Version 4.1.7',
                                                   'office 10.1.0.0\nlab 10.2.0.0'])
        self.assertEqual(exited.result['stdout_lines'], [['Quorvik Router Version 4.1.7'],
                                                         ['office 10.1.0.0', 'lab 10.2.0.0']])

    def test_a_reply_that_is_not_utf8_keeps_its_escapes(self):
        self.scenario({'exec': {'stdout': records(
            {'record': 'reply', 'line': 'version', 'text': {'escaped': 'caf\\xe9'}, 'raw': {'escaped': 'x'}})}})
        exited = self.run_module(command, lines=['version'])
        self.assertEqual(exited.result['stdout'], ['caf\\xe9'])

    def test_lines_follow_a_double_dash_and_refusals_fail_unless_told(self):
        cases = [(True, ['exec', '--fail-on-refusal', '--', '-x', 'version']),
                 (False, ['exec', '--', '-x', 'version'])]
        for fail_on_refusal, argv in cases:
            with self.subTest(fail_on_refusal=fail_on_refusal):
                self.scenario({'exec': {}})
                self.run_module(command, lines=['-x', 'version'], fail_on_refusal=fail_on_refusal)
                self.assertEqual(self.calls()[-1]['argv'][5:], argv)

    def test_the_timeout_of_each_reply(self):
        self.scenario({'exec': {}})
        self.run_module(command, lines=['ip route'], timeout=30)
        self.assertEqual(self.calls()[-1]['argv'][5:], ['exec', '--fail-on-refusal', '--timeout', '30', '--',
                                                        'ip route'])
        exited = self.run_module(command, lines=['ip route'], timeout=0)
        self.assertTrue(exited.failed)
        self.assertEqual(len(self.calls()), 1)

    def test_a_refused_line_fails_the_task_with_the_replies_so_far(self):
        self.scenario({'exec': {'rc': 5, 'stderr': "bogus: ERROR: unknown command 'bogus'\n",
                                'stdout': records({'record': 'reply', 'line': 'version', 'text': 'v'},
                                                  {'record': 'reply', 'line': 'bogus',
                                                   'text': "ERROR: unknown command 'bogus'"})}})
        exited = self.run_module(command, lines=['version', 'bogus', 'ip route'])
        self.assertTrue(exited.failed)
        self.assertEqual(exited.result['rc'], 5)
        self.assertIn("ERROR: unknown command 'bogus'", exited.result['msg'])
        self.assertEqual(exited.result['refused'], 'bogus')
        self.assertEqual(len(exited.result['stdout']), 2)

    def test_an_empty_list_of_lines_fails(self):
        exited = self.run_module(command, lines=[])
        self.assertTrue(exited.failed)
        self.assertEqual(self.calls(), [])


if __name__ == '__main__':
    unittest.main()
