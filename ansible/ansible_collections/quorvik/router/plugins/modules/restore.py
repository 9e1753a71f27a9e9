#!/usr/bin/python
# Brings a router back to the set-up in a snapshot file.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
---
module: restore
short_description: Bring a router back to the set-up in a snapshot file
description:
  - Reads the router and compares it with the snapshot I(src) (text or JSON, as M(quorvik.router.snapshot) or
    C(quorvik-cli snapshot) writes it); every page that differs is changed by its own change, as a person at the
    window would change it, and the router's configuration is then saved (C(quorvik-cli restore)).
  - A page that already holds what I(src) says is left alone, so a second run on an unchanged router sends only
    reads and reports C(changed=false).
  - In check mode it runs C(quorvik-cli restore --dry-run), which reads the router and sends no change, and returns
    the I(commands) it would send; C(changed) is true when there are any.
  - In diff mode it also returns the router's set-up before (read first) and the file's set-up after, the secrets
    masked in both.
  - A restore that fails or stops fails the task with quorvik-cli's message; I(pages) then names the pages already
    changed when quorvik-cli said so.
version_added: "4.14.0"
extends_documentation_fragment:
  - quorvik.router.connection
options:
  src:
    description:
      - The snapshot file on the control node.
      - Secrets it holds as C(********) are kept as the router has them; a write community the router lacks can only
        be added from a snapshot taken with I(with_secrets).
    type: path
    required: true
attributes:
  check_mode:
    support: full
  diff_mode:
    support: full
author:
  - Quorvik developers
'''

EXAMPLES = r'''
- name: See what a restore would change (sends no change)
  quorvik.router.restore:
    connect_to: "{{ quorvik_connect_to }}"
    password: "{{ quorvik_password }}"
    src: "snapshots/{{ inventory_hostname }}.txt"
  check_mode: true
  register: preview

- name: Show the lines each router would be sent
  ansible.builtin.debug:
    var: preview.commands

- name: Put every router back as its snapshot has it
  quorvik.router.restore:
    connect_to: "{{ quorvik_connect_to }}"
    password: "{{ quorvik_password }}"
    pace: prompt
    src: "snapshots/{{ inventory_hostname }}.txt"
'''

RETURN = r'''
commands:
  description:
    - The command lines of every change, without their line ends, in the order they are (or in check mode would be)
      sent; the secrets read C(********).
  returned: always
  type: list
  elements: str
  sample: ["ip route delete lab", "config save"]
pages:
  description: The pages whose changes the router took, in order (empty in check mode).
  returned: when quorvik-cli reported them
  type: list
  elements: str
  sample: ["Route Table"]
notes:
  description: What quorvik-cli noted on the way, such as a secret the file masks that was kept as the router has it.
  returned: always
  type: list
  elements: str
  sample: ["kept the router's Password: the file holds ********"]
saved:
  description: Whether the router's configuration was saved.
  returned: when quorvik-cli reported it
  type: bool
  sample: true
'''

import os

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.quorvik.router.plugins.module_utils.quorvik_cli import (
    MODULE_KWARGS, QuorvikCli, argument_spec, as_text, is_json_snapshot, mask_snapshot, record_text,
    remove_scratch, without_comments)


def _line_without_end(line):
    if line.endswith('\r\n'):
        return line[:-2]
    if line.endswith('\n'):
        return line[:-1]
    return line


def _read_text(path):
    with open(path, 'rb') as handle:
        return as_text(handle.read())


def run_module(runner=None):
    module = AnsibleModule(
        argument_spec=argument_spec(src=dict(type='path', required=True)),
        supports_check_mode=True, **MODULE_KWARGS)
    src = os.path.abspath(module.params['src'])
    if not os.path.isfile(src):
        module.fail_json(msg='no such snapshot file: %s' % src)
    try:
        src_text = _read_text(src)
    except (IOError, OSError) as error:
        module.fail_json(msg='cannot read the snapshot file %s: %s' % (src, error))

    cli = QuorvikCli(module, runner)
    out = {}
    if module._diff:
        fmt = 'json' if is_json_snapshot(src_text) else 'text'
        reading, data = cli.snapshot(fmt=fmt)
        remove_scratch(reading)
        if data is None:
            cli.fail(reading, 'reading the router failed')
        before = as_text(data)
        out['diff'] = dict(before_header='router', after_header=src,
                           before=without_comments(mask_snapshot(before)),
                           after=without_comments(mask_snapshot(src_text)))

    args = ['restore']
    if module.check_mode:
        args.append('--dry-run')
    result = cli.run(args + [src])
    commands = [_line_without_end(record_text(r.get('line'))) for r in result.of_kind('command')]
    out['commands'] = commands
    out['notes'] = [record_text(r.get('text')) for r in result.of_kind('note')]
    restored = result.last('restored')
    if restored is not None:
        out['pages'] = [record_text(page) for page in restored.get('pages') or []]
        out['saved'] = bool(restored.get('saved'))
    if result.rc != 0:
        if restored is not None:
            out['changed'] = bool(restored.get('changed'))
        cli.fail(result, 'restoring %s failed' % src, **out)

    if module.check_mode:
        out['changed'] = bool(commands)
    elif restored is None:
        # Without quorvik-cli's account of what the router took, success
        # cannot be told from a change that was never made.
        module.fail_json(msg='quorvik-cli restore ended without its "restored" record; '
                             'this quorvik-cli is too old for the collection', **out)
    else:
        out['changed'] = bool(restored.get('changed'))
    module.exit_json(**out)


def main():
    run_module()


if __name__ == '__main__':
    main()
