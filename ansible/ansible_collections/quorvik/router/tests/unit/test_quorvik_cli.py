# The shared runner's pieces that need no process: the JSON-lines records
# and the masking of secrets in both forms of snapshot.
import json
import unittest

import harness  # noqa: F401  (puts ansible_collections on the path)

from ansible_collections.quorvik.router.plugins.module_utils.quorvik_cli import (
    mask_snapshot, mask_snapshot_json, mask_snapshot_text, parse_records, without_comments)


class RecordsTest(unittest.TestCase):

    def test_records_and_other_lines_are_told_apart(self):
        text = ('{"record":"command","line":"ip route delete lab\\r\\n"}\n'
                '\n'
                'not a record\n'
                '{"no":"record member"}\n'
                '{broken\n'
                '{"record":"restored","changed":true,"saved":true,"pages":["Route Table"]}\n')
        found, other = parse_records(text)
        self.assertEqual([r['record'] for r in found], ['command', 'restored'])
        self.assertEqual(found[0]['line'], 'ip route delete lab\r\n')
        self.assertEqual(other, ['not a record', '{"no":"record member"}', '{broken'])


class MaskTest(unittest.TestCase):

    def test_text_snapshot_secrets_are_masked_and_nothing_else(self):
        text = ('# a comment: Password = kept\n'
                '[Line Configuration]\nUser Name = Password\nPassword = ppp\n'
                '[DHCP]\nPassword = not-a-secret-here\n'
                '[SNMP]\n'
                'Access Right | Community | IP Address = Write | w1 | 10.0.0.1\n'
                'Access Right | Community | IP Address = Read | public |\n'
                'Access Right | Community | IP Address = Write |  |\n')
        self.assertEqual(mask_snapshot_text(text),
                         '# a comment: Password = kept\n'
                         '[Line Configuration]\nUser Name = Password\nPassword = ********\n'
                         '[DHCP]\nPassword = not-a-secret-here\n'
                         '[SNMP]\n'
                         'Access Right | Community | IP Address = Write | ******** | 10.0.0.1\n'
                         'Access Right | Community | IP Address = Read | public |\n'
                         'Access Right | Community | IP Address = Write |  |\n')

    def test_an_empty_password_stays_empty(self):
        self.assertEqual(mask_snapshot_text('[Line Configuration]\nPassword =\n'),
                         '[Line Configuration]\nPassword =\n')

    def test_json_snapshot_secrets_are_masked_without_touching_the_original(self):
        snapshot = {'Line Configuration': {'Password': 'ppp', 'VPI': '8'},
                    'SNMP': [{'Access Right': 'Write', 'Community': 'w1'},
                             {'Access Right': 'Read', 'Community': 'public'}],
                    'About': {'Firmware version': '4.1.7'}}
        masked = mask_snapshot_json(snapshot)
        self.assertEqual(masked['Line Configuration'], {'Password': '********', 'VPI': '8'})
        self.assertEqual(masked['SNMP'][0]['Community'], '********')
        self.assertEqual(masked['SNMP'][1]['Community'], 'public')
        self.assertEqual(snapshot['SNMP'][0]['Community'], 'w1')
        self.assertEqual(json.loads(mask_snapshot(json.dumps(snapshot))), masked)

    def test_comments_are_dropped_from_text_only(self):
        self.assertEqual(without_comments('# one\n# two\n\n[About]\nFirmware version = 1\n'),
                         '[About]\nFirmware version = 1\n')
        self.assertEqual(without_comments('{"About": {}}'), '{"About": {}}')


if __name__ == '__main__':
    unittest.main()
