#!/usr/bin/python
# Types command lines at a router and returns its replies.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
---
module: command
short_description: Type command lines at a router and return its replies
description:
  - Logs in and types each of I(lines) at the router's command line, one after another
    (C(quorvik-cli exec)), and returns each reply without the line's echo and the prompt.
  - Reports C(changed=false) whatever the lines are, as the network collections' command modules do; use
    M(quorvik.router.restore) for changes that are to be reported.
  - The lines may change the router, so the task is skipped in check mode.
version_added: "4.14.0"
extends_documentation_fragment:
  - quorvik.router.connection
options:
  lines:
    description:
      - The command lines, in order. Each is C-unescaped as C(quorvik-cli exec) takes it (C(\r \n \t \\ \xHH)),
        and gets C(\r\n) unless it ends in C(\n).
    type: list
    elements: str
    required: true
  timeout:
    description:
      - The limit of each line's reply, in seconds (quorvik-cli's own default, 5 s, when not given).
    type: int
  fail_on_refusal:
    description:
      - Fail the task when the router refuses a line (answers it with C(ERROR:)); the lines after it are not sent.
      - When false, a refusal is returned in I(stdout) like any other reply.
    type: bool
    default: true
attributes:
  check_mode:
    support: none
  diff_mode:
    support: none
author:
  - Quorvik developers
'''

EXAMPLES = r'''
- name: Firmware version and routes of every router
  quorvik.router.command:
    connect_to: "{{ quorvik_connect_to }}"
    password: "{{ quorvik_password }}"
    lines:
      - version
      - ip route
  register: shown

- name: The routes
  ansible.builtin.debug:
    var: shown.stdout_lines[1]

- name: Add a route (a refusal fails the task)
  quorvik.router.command:
    connect_to: "{{ quorvik_connect_to }}"
    password: "{{ quorvik_password }}"
    lines:
      - ip route add lab 10.2.0.0 192.168.1.254 ff:ff:0:0

- name: A listing that takes its time
  quorvik.router.command:
    connect_to: "{{ quorvik_connect_to }}"
    password: "{{ quorvik_password }}"
    lines: [ip route]
    timeout: 30
'''

RETURN = r'''
stdout:
  description:
    - Each line's reply, without its echo and the prompt, one entry a line.
    - A reply that is not UTF-8 is given in quorvik-cli's escapes (C(\\ \r \n \t \xHH)).
  returned: always
  type: list
  elements: str
  sample: ["Quorvik Router Version 4.1.7 build 2611"]
refused:
  description: The line the router refused, when it refused one (the task then fails, with the router's answer).
  returned: failure, when the router refused a line
  type: str
  sample: ip route add lab 10.2.0.0
stdout_lines:
  description: Each reply split into its lines.
  returned: always
  type: list
  elements: list
  sample: [["Quorvik Router Version 4.1.7 build 2611"]]
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.quorvik.router.plugins.module_utils.quorvik_cli import (
    MODULE_KWARGS, QuorvikCli, argument_spec, record_text)


def run_module(runner=None):
    module = AnsibleModule(
        argument_spec=argument_spec(
            lines=dict(type='list', elements='str', required=True),
            fail_on_refusal=dict(type='bool', default=True),
            timeout=dict(type='int'),
        ),
        supports_check_mode=False, **MODULE_KWARGS)
    lines = module.params['lines']
    if not lines:
        module.fail_json(msg='lines is empty')
    args = ['exec']
    if module.params['fail_on_refusal']:
        args.append('--fail-on-refusal')
    if module.params['timeout'] is not None:
        if module.params['timeout'] <= 0:
            module.fail_json(msg='timeout must be at least 1 second')
        args += ['--timeout', str(module.params['timeout'])]
    # '--' so that a line starting with '-' is a line, not an option.
    cli = QuorvikCli(module, runner)
    result = cli.run(args + ['--'] + list(lines))
    stdout = [record_text(r.get('text')) for r in result.of_kind('reply')]
    out = dict(changed=False, stdout=stdout, stdout_lines=[text.splitlines() for text in stdout])
    if result.rc == 5 and result.of_kind('reply'):
        # The refused line and the router's answer to it, in the message.
        refused = result.of_kind('reply')[-1]
        out['refused'] = record_text(refused.get('line'))
        cli.fail(result, '', message='the router refused %r: %s' % (out['refused'], stdout[-1].strip()), **out)
    if result.rc != 0:
        cli.fail(result, 'the command lines failed', **out)
    module.exit_json(**out)


def main():
    run_module()


if __name__ == '__main__':
    main()
