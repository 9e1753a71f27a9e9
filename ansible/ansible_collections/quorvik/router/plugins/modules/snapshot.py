#!/usr/bin/python
# Keeps a router's whole set-up in a file on the control node.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
---
module: snapshot
short_description: Keep a router's whole set-up in a file on the control node
description:
  - Reads the router as C(quorvik-cli snapshot) does (nothing that changes the router) and writes the snapshot to
    I(dest) on the control node, whole or not at all; a failed read leaves an existing I(dest) as it was.
  - C(changed) is whether the file's content (or, with I(with_secrets), its mode) changed. Two snapshots of an
    unchanged router are the same byte for byte, so a second run reports C(changed=false).
  - In check mode the router is read and the file is left alone. In diff mode the file's old and new text are
    returned, with the secrets masked even when the file holds them.
version_added: "4.14.0"
extends_documentation_fragment:
  - quorvik.router.connection
options:
  dest:
    description:
      - The snapshot file on the control node. Its directory must exist.
    type: path
    required: true
  format:
    description:
      - C(text), a C([section]) per page and a C(KEY = VALUE) line per field, or C(json), one object of page caption
        to fields or rows. M(quorvik.router.restore) takes either.
    type: str
    choices: [text, json]
    default: text
  with_secrets:
    description:
      - Keep the secrets (the PPP password, the write communities) in the file, so that a restore can put them back.
        The file is then readable by its owner only (mode C(0600)).
      - Without it they read C(********), and a restore keeps what the router has.
    type: bool
    default: false
attributes:
  check_mode:
    support: full
  diff_mode:
    support: full
author:
  - Quorvik developers
'''

EXAMPLES = r'''
- name: Snapshot every router into snapshots/ beside the playbook
  quorvik.router.snapshot:
    connect_to: "{{ quorvik_connect_to }}"
    password: "{{ quorvik_password }}"
    pace: prompt
    dest: "{{ playbook_dir }}/snapshots/{{ inventory_hostname }}.txt"

- name: A snapshot a restore can take the secrets from (mode 0600)
  quorvik.router.snapshot:
    address: 192.168.1.1
    password: "{{ quorvik_password }}"
    dest: /srv/routers/flat-3.json
    format: json
    with_secrets: true
'''

RETURN = r'''
dest:
  description: The snapshot file.
  returned: always
  type: str
  sample: /srv/routers/flat-3.txt
mode:
  description: The file's mode.
  returned: success
  type: str
  sample: "0600"
'''

import os
import stat

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.quorvik.router.plugins.module_utils.quorvik_cli import (
    MODULE_KWARGS, QuorvikCli, argument_spec, as_text, mask_snapshot, remove_scratch)


def _read_file(path):
    with open(path, 'rb') as handle:
        return handle.read()


def _wanted_mode(dest, with_secrets, old_mode):
    if with_secrets:
        return 0o600
    if old_mode is not None:
        return old_mode
    umask = os.umask(0)
    os.umask(umask)
    return 0o666 & ~umask


def run_module(runner=None):
    module = AnsibleModule(
        argument_spec=argument_spec(
            dest=dict(type='path', required=True),
            format=dict(type='str', choices=['text', 'json'], default='text'),
            with_secrets=dict(type='bool', default=False),
        ),
        supports_check_mode=True, **MODULE_KWARGS)
    params = module.params
    dest = os.path.abspath(params['dest'])
    directory = os.path.dirname(dest)
    if not os.path.isdir(directory):
        module.fail_json(msg='the directory of dest does not exist: %s' % directory, dest=dest)
    if os.path.isdir(dest):
        module.fail_json(msg='dest is a directory: %s' % dest, dest=dest)

    old_data = None
    old_mode = None
    if os.path.exists(dest):
        old_data = _read_file(dest)
        old_mode = stat.S_IMODE(os.stat(dest).st_mode)

    cli = QuorvikCli(module, runner)
    # Written first into a private directory beside dest, so that the file
    # is moved into place whole, with its mode already set.
    result, new_data = cli.snapshot(fmt=params['format'], with_secrets=params['with_secrets'],
                                    directory=directory)
    try:
        if new_data is None:
            cli.fail(result, 'reading the router failed', dest=dest)
        mode = _wanted_mode(dest, params['with_secrets'], old_mode)
        changed = new_data != old_data or mode != old_mode
        if changed and not module.check_mode:
            os.chmod(result.snapshot_path, mode)
            os.replace(result.snapshot_path, dest)
    finally:
        remove_scratch(result)

    out = dict(changed=changed, dest=dest, mode='%04o' % mode)
    if module._diff:
        # Masked in both texts even when the file holds the secrets: a diff
        # is printed.
        out['diff'] = dict(before_header=dest, after_header=dest,
                           before=mask_snapshot(as_text(old_data)) if old_data is not None else '',
                           after=mask_snapshot(as_text(new_data)))
    module.exit_json(**out)


def main():
    run_module()


if __name__ == '__main__':
    main()
