#!/usr/bin/python
# Reads one router's whole set-up as facts, through quorvik-cli snapshot.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
---
module: facts
short_description: Read a router's whole set-up as facts
description:
  - Logs in to the router and reads every page the way the console reads it (C(quorvik-cli snapshot --format json));
    sends nothing that changes the router.
  - Returns the set-up as C(ansible_facts.quorvik), page caption to fields (label to value) or, for list pages,
    to rows (column to cell). The secrets (the PPP password, the write communities) read C(********).
version_added: "4.14.0"
extends_documentation_fragment:
  - quorvik.router.connection
attributes:
  check_mode:
    support: full
  diff_mode:
    support: none
author:
  - Quorvik developers
'''

EXAMPLES = r'''
- name: Read every router
  quorvik.router.facts:
    connect_to: "{{ quorvik_connect_to }}"
    password: "{{ quorvik_password }}"
    pace: prompt

- name: Show each router's PPP user name
  ansible.builtin.debug:
    msg: "{{ ansible_facts.quorvik['Line Configuration']['User Name'] }}"

- name: Routers whose firmware is old
  ansible.builtin.debug:
    msg: "{{ inventory_hostname }} runs {{ ansible_facts.quorvik['About']['Firmware version'] }}"
  when: ansible_facts.quorvik['About']['Firmware version'] is version('4.1.7', '<')
'''

RETURN = r'''
ansible_facts:
  description: The router's set-up.
  returned: success
  type: complex
  contains:
    quorvik:
      description:
        - Page caption (C(Line Configuration), C(Inbound), C(Multiple PVC), C(DHCP), C(Route Table), C(SNMP),
          C(DSL Monitoring), C(About)) to an object of label to value, or for a list page a list of rows,
          each an object of column to cell. Secrets read C(********).
        - A value that is not UTF-8 is given in quorvik-cli's escapes (C(\\ \r \n \t \xHH)).
      returned: success
      type: dict
      sample:
        Line Configuration: {"Protocol": "RFC2516 (PPPoE)", "VPI": "8", "VCI": "35", "Password": "********"}
        Route Table: [{"Label": "office", "Dest IP": "10.1.0.0", "Next Hop": "192.168.1.254", "Mask": "ff:ff:0:0"}]
        About: {"Firmware version": "4.1.7"}
'''

import json

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.quorvik.router.plugins.module_utils.quorvik_cli import (
    MODULE_KWARGS, QuorvikCli, argument_spec, as_text, mask_snapshot_json, plain_texts, remove_scratch)


def run_module(runner=None):
    module = AnsibleModule(argument_spec=argument_spec(), supports_check_mode=True, **MODULE_KWARGS)
    cli = QuorvikCli(module, runner)
    result, data = cli.snapshot(fmt='json')
    remove_scratch(result)
    if data is None:
        cli.fail(result, 'reading the router failed')
    try:
        snapshot = json.loads(as_text(data))
    except ValueError as error:
        module.fail_json(msg='quorvik-cli wrote a snapshot that is not JSON: %s' % error)
    if not isinstance(snapshot, dict):
        module.fail_json(msg='quorvik-cli wrote a snapshot that is not a JSON object')
    # quorvik-cli masks the secrets already; masked again in case a page
    # ever held one in the clear.
    module.exit_json(changed=False, ansible_facts=dict(quorvik=mask_snapshot_json(plain_texts(snapshot))))


def main():
    run_module()


if __name__ == '__main__':
    main()
