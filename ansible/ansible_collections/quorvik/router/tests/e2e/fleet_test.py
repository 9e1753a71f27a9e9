#!/usr/bin/env python3
"""The collection end to end: ansible-playbook over simulated routers.

fleet mode (the default): ten quorvik-router-sim routers on loopback ports
of their own and ten forks, the README's playbooks run over them: facts of
every router, a snapshot of each into a file, command lines typed at every
router (and one the router refuses); then three routers changed behind
Ansible's back with quorvik-cli exec; a restore in check mode changes
nothing and reports exactly those three; the restore changes exactly those
three; a second restore changes nothing; a JSON snapshot with the secrets
(a write community) restores the one router changed since. The routers'
password is in a vault, and neither it nor the community appears in any
output of any run (all at -v, the JSON ones with --diff).

readme mode: the README's inventory, playbooks and ansible command lines
as they stand, against three simulated routers on the test's own ports.

Exit status 77 (skipped) when ansible-playbook is not installed.
"""

import argparse
import json
import os
import re
import secrets
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
README_PORTS = ('2331', '2332', '2333')


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Sims(object):
    """Simulated routers, each on a loopback port it chose itself."""

    def __init__(self, sim, count, password, workdir):
        self.processes = []
        self.ports = []
        for n in range(count):
            port_file = os.path.join(workdir, 'sim-%02d.port' % n)
            self.processes.append(subprocess.Popen(
                [sim, '--listen', '127.0.0.1:0', '--port-file', port_file, '--password', password,
                 '--setup', 'demo'],
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            self.ports.append(port_file)
        deadline = time.monotonic() + 20
        for n, port_file in enumerate(self.ports):
            while not (os.path.exists(port_file) and open(port_file).read().strip()):
                if self.processes[n].poll() is not None or time.monotonic() > deadline:
                    self.stop()
                    raise Failure('a simulated router did not start')
                time.sleep(0.01)
            self.ports[n] = open(port_file).read().strip()

    def stop(self):
        for process in self.processes:
            if process.poll() is None:
                process.terminate()
        for process in self.processes:
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


class Harness(object):
    def __init__(self, args, workdir):
        self.args = args
        self.workdir = workdir
        self.password = 'Fleet-' + secrets.token_hex(8)
        self.vault_password_file = os.path.join(workdir, '.vault-password')
        with open(self.vault_password_file, 'w') as out:
            out.write(secrets.token_hex(16) + '\n')
        os.chmod(self.vault_password_file, 0o600)
        home = os.path.join(workdir, '.home')
        os.makedirs(home)
        config = os.path.join(workdir, '.ansible.cfg')
        open(config, 'w').close()
        self.env = {
            'PATH': os.pathsep.join([args.bin_dir, os.path.dirname(args.ansible_playbook), '/usr/bin', '/bin']),
            'HOME': home,
            'XDG_CONFIG_HOME': os.path.join(home, '.config'),
            'LANG': 'C.UTF-8',
            'QUORVIK_LOOPBACK_ONLY': '1',
            'ANSIBLE_CONFIG': config,
            'ANSIBLE_COLLECTIONS_PATH': os.path.join(args.source_dir, 'ansible'),
            'ANSIBLE_LOCAL_TEMP': os.path.join(home, 'tmp'),
            'ANSIBLE_REMOTE_TEMP': os.path.join(home, 'tmp'),
            'ANSIBLE_NOCOLOR': '1',
            'ANSIBLE_RETRY_FILES_ENABLED': '0',
            'ANSIBLE_DEPRECATION_WARNINGS': '0',
            'ANSIBLE_LOCALHOST_WARNING': '0',
        }
        # A sanitizer build's programs take their options from these.
        for name in ('ASAN_OPTIONS', 'LSAN_OPTIONS', 'UBSAN_OPTIONS'):
            if name in os.environ:
                self.env[name] = os.environ[name]
        self.outputs = []
        self.secrets = [self.password]  # texts no output may hold

    def run(self, argv, what, expect=0):
        process = subprocess.run(argv, cwd=self.workdir, env=self.env, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        output = process.stdout.decode('utf-8', errors='replace')
        self.outputs.append((what, output))
        if process.returncode != expect:
            raise Failure('%s: exit status %d, not %d\n%s' % (what, process.returncode, expect, output))
        return output

    def shell(self, line, what):
        return self.run(['/bin/sh', '-c', line], what)

    def quorvik_cli(self, port, *args):
        env = dict(self.env, QUORVIK_PASSWORD=self.password)
        process = subprocess.run(
            [os.path.join(self.args.bin_dir, 'quorvik-cli'), '--pace', 'prompt', '--connect-to',
             '127.0.0.1:' + port] + list(args),
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        check(process.returncode == 0, 'quorvik-cli %s: exit status %d: %s' % (
            ' '.join(args), process.returncode, process.stderr.decode(errors='replace')))
        return process.stdout.decode('utf-8', errors='replace')

    def playbook(self, playbook, what, *extra):
        return self.run([self.args.ansible_playbook, '-v', '-i', 'inventory.yml', playbook,
                         '--vault-password-file', self.vault_password_file] + list(extra), what)

    def write_vault(self):
        os.makedirs(os.path.join(self.workdir, 'group_vars', 'routers'))
        with open(os.path.join(self.workdir, 'group_vars', 'routers', 'vault.yml'), 'w') as out:
            out.write('quorvik_password: %s\n' % self.password)
        self.run([os.path.join(os.path.dirname(self.args.ansible_playbook), 'ansible-vault'), 'encrypt',
                  '--vault-password-file', self.vault_password_file, 'group_vars/routers/vault.yml'],
                 'ansible-vault encrypt')

    def check_password_never_shown(self):
        with open(os.path.join(self.workdir, 'group_vars', 'routers', 'vault.yml')) as handle:
            check(self.password not in handle.read(), 'the vault holds the password in the clear')
        for what, output in self.outputs:
            for secret in self.secrets:
                check(secret not in output, '%s printed a secret:\n%s' % (what, output))


def readme_parts(source_dir):
    """The README's YAML files (by the name on their first line) and the lines
    of its sh block that runs ansible-playbook."""
    with open(os.path.join(source_dir, 'README.md')) as handle:
        lines = handle.read().split('\n')
    files = {}
    commands = []
    block, kind = None, None
    for line in lines:
        if block is None and line.startswith('```') and len(line) > 3:
            block, kind = [], line[3:]
        elif block is not None and line == '```':
            if kind == 'yaml' and block and re.match(r'# \S+\.yml$', block[0]):
                files[block[0][2:]] = '\n'.join(block) + '\n'
            if kind == 'sh' and any(l.startswith('ansible-playbook ') for l in block):
                commands = block
            block = None
        elif block is not None:
            block.append(line)
    for name in ('inventory.yml', 'snapshot.yml', 'restore.yml'):
        check(name in files, 'the README has no %s' % name)
    check(commands, 'the README has no ansible-playbook command lines')
    return files, commands


def task_results(output):
    """{task name: {host: (status, result)}} from -v output of the default
    callback."""
    results = {}
    task = None
    for line in output.split('\n'):
        header = re.match(r'TASK \[(.*)\] \*+$', line)
        if header:
            task = header.group(1)
            results.setdefault(task, {})
            continue
        shown = re.match(r'(ok|changed|skipping|fatal): \[([^\]]+)\](?:: FAILED!)? => (\{.*\})$', line)
        if shown and task is not None:
            results[task][shown.group(2)] = (shown.group(1), json.loads(shown.group(3)))
    return results


def recap(output):
    """{host: {ok: N, changed: N, failed: N, ...}} from the PLAY RECAP."""
    counts = {}
    for line in output.split('\n'):
        row = re.match(r'(\S+)\s+:\s+((?:\w+=\d+\s*)+)$', line)
        if row:
            counts[row.group(1)] = {k: int(v) for k, v in re.findall(r'(\w+)=(\d+)', row.group(2))}
    return counts


def changed_hosts(output, hosts):
    counts = recap(output)
    check(sorted(counts) == sorted(hosts), 'the recap names %s, not %s' % (sorted(counts), sorted(hosts)))
    for host, row in counts.items():
        check(row.get('failed', 0) == 0 and row.get('unreachable', 0) == 0, '%s failed: %s' % (host, row))
    return sorted(h for h, row in counts.items() if row.get('changed', 0) > 0)


# The command module over the fleet (not in the README): replies of every
# router, and a refused line that fails its task with the router's answer.
COMMAND_PLAYBOOK = '''- name: Lines typed at every router
  hosts: routers
  gather_facts: false
  module_defaults:
    group/quorvik.router.all:
      connect_to: "{{ quorvik_connect_to }}"
      password: "{{ quorvik_password }}"
      pace: prompt
  tasks:
    - name: Version and routes
      quorvik.router.command:
        lines: [version, ip route]

    - name: A line the router refuses
      quorvik.router.command:
        lines: [no such command, version]
      when: inventory_hostname == 'r01'
      ignore_errors: true
'''


# Three changes made behind Ansible's back, and the lines a restore sends
# to undo each (before the save).
CHANGES = {
    'r03': ('ip route add lab 10.2.0.0 192.168.1.254 ff:ff:0:0', 'ip route delete lab'),
    'r05': ('ip snmp access read extra', 'ip snmp access delete extra'),
    'r08': ('ip route delete office', 'ip route add office'),
}


# Snapshots as JSON with the secrets in (not in the README).
JSON_PLAYBOOKS = {
    'json_snapshot.yml': '''- name: Keep every router's set-up as JSON, secrets and all
  hosts: routers
  gather_facts: false
  module_defaults:
    group/quorvik.router.all:
      connect_to: "{{ quorvik_connect_to }}"
      password: "{{ quorvik_password }}"
      pace: prompt
  tasks:
    - name: Keep a JSON snapshot with the secrets
      quorvik.router.snapshot:
        dest: "{{ playbook_dir }}/snapshots/{{ inventory_hostname }}.json"
        format: json
        with_secrets: true
''',
    'json_restore.yml': '''- name: Put every router back from its JSON snapshot
  hosts: routers
  gather_facts: false
  module_defaults:
    group/quorvik.router.all:
      connect_to: "{{ quorvik_connect_to }}"
      password: "{{ quorvik_password }}"
      pace: prompt
  tasks:
    - name: Restore from the JSON snapshot
      quorvik.router.restore:
        src: "{{ playbook_dir }}/snapshots/{{ inventory_hostname }}.json"
''',
}


def json_round(harness, hosts, port, forks):
    """A write community (a secret) on r02 kept in a JSON snapshot with the
    secrets; r02 then loses it and gains a route behind Ansible's back; the
    restore from JSON puts r02 alone back, community and all. Diff mode
    throughout: the community is in no output."""
    community = 'Wc-' + secrets.token_hex(6)
    harness.secrets.append(community)
    harness.quorvik_cli(port['r02'], 'exec', 'ip snmp access write ' + community)
    for name, text in JSON_PLAYBOOKS.items():
        with open(os.path.join(harness.workdir, name), 'w') as out:
            out.write(text)
    output = harness.playbook('json_snapshot.yml', 'json_snapshot.yml --diff', *(forks + ['--diff']))
    check(changed_hosts(output, hosts) == hosts, 'not every JSON snapshot was written')
    kept = os.path.join(harness.workdir, 'snapshots', 'r02.json')
    check(os.stat(kept).st_mode & 0o777 == 0o600, 'a snapshot with the secrets is readable by others')
    with open(kept) as handle:
        check(community in handle.read(), 'the JSON snapshot does not hold the write community')
    harness.quorvik_cli(port['r02'], 'exec', 'ip snmp access delete ' + community,
                        'ip route add lab 10.2.0.0 192.168.1.254 ff:ff:0:0')
    output = harness.playbook('json_restore.yml', 'json_restore.yml --diff', *(forks + ['--diff']))
    check(changed_hosts(output, hosts) == ['r02'], 'the JSON restore changed %s, not r02'
          % changed_hosts(output, hosts))
    after = harness.quorvik_cli(port['r02'], 'snapshot', '--with-secrets', '-')
    check(community in after and 'lab' not in after, 'r02 is not back to its JSON snapshot:\n' + after)


def fleet(harness, count):
    hosts = ['r%02d' % (n + 1) for n in range(count)]
    sims = Sims(os.path.join(harness.args.bin_dir, 'quorvik-router-sim'), count, harness.password,
                harness.workdir)
    try:
        port = dict(zip(hosts, sims.ports))
        files, _ = readme_parts(harness.args.source_dir)
        with open(os.path.join(harness.workdir, 'inventory.yml'), 'w') as out:
            out.write('routers:\n  hosts:\n')
            for host in hosts:
                out.write('    %s: {quorvik_connect_to: "127.0.0.1:%s"}\n' % (host, port[host]))
            out.write('  vars:\n    ansible_connection: local\n'
                      '    ansible_python_interpreter: "{{ ansible_playbook_python }}"\n')
        for name in ('snapshot.yml', 'restore.yml'):
            with open(os.path.join(harness.workdir, name), 'w') as out:
                out.write(files[name])
        harness.write_vault()
        forks = ['--forks', str(count)]

        output = harness.playbook('snapshot.yml', 'snapshot.yml', *forks)
        results = task_results(output)
        facts = results.get('Read the router', {})
        check(sorted(facts) == hosts, 'facts of %s, not of every router' % sorted(facts))
        for host, (status, result) in facts.items():
            quorvik = result.get('ansible_facts', {}).get('quorvik', {})
            check(status == 'ok' and not result.get('changed'), '%s: facts %s' % (host, status))
            check(quorvik.get('About', {}).get('Firmware version') == '4.1.7', '%s: facts %s' % (host, quorvik))
            check(quorvik.get('Line Configuration', {}).get('Password') == '********',
                  '%s: the PPP password is not masked in the facts' % host)
            check([row.get('Label') for row in quorvik.get('Route Table', [])] == ['office'],
                  '%s: routes %s' % (host, quorvik.get('Route Table')))
        check(changed_hosts(output, hosts) == hosts, 'not every snapshot file was written')
        for host in hosts:
            with open(os.path.join(harness.workdir, 'snapshots', host + '.txt')) as handle:
                check(handle.read() == harness.quorvik_cli(port[host], 'snapshot', '-'),
                      '%s: the snapshot file is not the router as quorvik-cli reads it' % host)
        again = harness.playbook('snapshot.yml', 'snapshot.yml again', *forks)
        check(changed_hosts(again, hosts) == [], 'a second snapshot of unchanged routers changed files')

        with open(os.path.join(harness.workdir, 'command.yml'), 'w') as out:
            out.write(COMMAND_PLAYBOOK)
        output = harness.playbook('command.yml', 'command.yml', *forks)
        check(changed_hosts(output, hosts) == [], 'the command module reported a change')
        results = task_results(output)
        for host in hosts:
            status, result = results['Version and routes'][host]
            check(status == 'ok' and 'Version 4.1.7' in result['stdout'][0], '%s: %s' % (host, result))
            check(any(' office ' in line for line in result['stdout_lines'][1]),
                  '%s: the routes read %s' % (host, result['stdout_lines']))
        status, result = results['A line the router refuses']['r01']
        check(status == 'fatal' and result.get('rc') == 5 and result.get('stdout') == [
            "ERROR: unknown command 'no such command'"] and result.get('msg') ==
            "the router refused 'no such command': ERROR: unknown command 'no such command'",
            'a refused line: %s %s' % (status, result))

        for host, (line, _) in CHANGES.items():
            replies = harness.quorvik_cli(port[host], 'exec', line)
            check('ERROR' not in replies, '%s refused %r: %s' % (host, line, replies))
        changed_before = {host: harness.quorvik_cli(port[host], 'snapshot', '-') for host in hosts}

        output = harness.playbook('restore.yml', 'restore.yml --check --diff', *(forks + ['--check', '--diff']))
        check(changed_hosts(output, hosts) == sorted(CHANGES), 'the check run reports %s changed, not %s'
              % (changed_hosts(output, hosts), sorted(CHANGES)))
        restores = task_results(output).get('Restore the router from its snapshot', {})
        for host in hosts:
            status, result = restores[host]
            commands = result.get('commands')
            if host in CHANGES:
                check(any(c.startswith(CHANGES[host][1]) for c in commands),
                      '%s: the check run would send %s, not %r' % (host, commands, CHANGES[host][1]))
            else:
                check(commands == [], '%s: the check run would send %s' % (host, commands))
        for host in hosts:
            check(harness.quorvik_cli(port[host], 'snapshot', '-') == changed_before[host],
                  '%s: the check run changed the router' % host)

        output = harness.playbook('restore.yml', 'restore.yml', *forks)
        check(changed_hosts(output, hosts) == sorted(CHANGES), 'the restore changed %s, not %s'
              % (changed_hosts(output, hosts), sorted(CHANGES)))
        for host in hosts:
            with open(os.path.join(harness.workdir, 'snapshots', host + '.txt')) as handle:
                check(harness.quorvik_cli(port[host], 'snapshot', '-') == handle.read(),
                      '%s: the router is not back to its snapshot' % host)

        output = harness.playbook('restore.yml', 'restore.yml again', *forks)
        check(changed_hosts(output, hosts) == [], 'a second restore changed %s' % changed_hosts(output, hosts))
        json_round(harness, hosts, port, forks)
        harness.check_password_never_shown()
    finally:
        sims.stop()
    print('ok: %d routers, %d forks: facts, snapshots, command lines, check, restore, second restore, JSON'
          % (count, count))


def readme(harness):
    files, commands = readme_parts(harness.args.source_dir)
    sims = Sims(os.path.join(harness.args.bin_dir, 'quorvik-router-sim'), len(README_PORTS),
                harness.password, harness.workdir)
    try:
        inventory = files['inventory.yml']
        for shown, port in zip(README_PORTS, sims.ports):
            check('127.0.0.1:' + shown in inventory, 'the README inventory has no router on %s' % shown)
            inventory = inventory.replace('127.0.0.1:' + shown, '127.0.0.1:' + port)
        for name, text in dict(files, **{'inventory.yml': inventory}).items():
            with open(os.path.join(harness.workdir, name), 'w') as out:
                out.write(text)
        vault = '--vault-password-file ' + harness.vault_password_file
        ran = 0
        for line in commands:
            command = line.split('  #')[0].strip()
            if not command:
                continue
            # The example router's password, as the README types it, is the
            # test's own; no terminal: the vault password comes from a file.
            command = command.replace("'quorvik_password: admin\\n'", "'quorvik_password: %s\\n'" % harness.password)
            command = command.replace('--ask-vault-pass', vault)
            if command.startswith('ansible-vault encrypt '):
                command += ' ' + vault
            output = harness.shell(command, command)
            ran += 1
        check(ran >= 4, 'the README runs %d command lines' % ran)
        check(changed_hosts(output, ['flat-1', 'flat-2', 'flat-3']) == [],
              'the README promises changed=0 for the second run:\n' + output)
        for host in ('flat-1', 'flat-2', 'flat-3'):
            check(os.path.isfile(os.path.join(harness.workdir, 'snapshots', host + '.txt')),
                  'no snapshot of ' + host)
        harness.check_password_never_shown()
    finally:
        sims.stop()
    print('ok: the README inventory and playbooks run as shown')


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--source-dir', required=True, help='the top of the checkout')
    parser.add_argument('--bin-dir', required=True, help='where quorvik-cli and quorvik-router-sim are')
    parser.add_argument('--ansible-playbook', default=shutil.which('ansible-playbook') or '')
    parser.add_argument('--routers', type=int, default=10)
    parser.add_argument('--readme', action='store_true', help="run the README's examples as shown")
    args = parser.parse_args()
    if not args.ansible_playbook or not os.access(args.ansible_playbook, os.X_OK):
        print('skipped: ansible-playbook is not installed (Debian package ansible-core; scripts/deps.sh)')
        return SKIPPED
    args.source_dir = os.path.abspath(args.source_dir)
    args.bin_dir = os.path.abspath(args.bin_dir)
    workdir = tempfile.mkdtemp(prefix='quorvik-ansible-')
    try:
        harness = Harness(args, workdir)
        if args.readme:
            readme(harness)
        else:
            fleet(harness, args.routers)
    except Failure as failure:
        print('FAILED: %s' % failure)
        return 1
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    return 0


if __name__ == '__main__':
    sys.exit(main())
