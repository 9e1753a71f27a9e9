#!/usr/bin/env python3
"""Wall time of quorvik.router.facts over a fleet of simulated routers.

For 1, 10 and 50 quorvik-router-sim routers on loopback ports (prompt pace,
or --pace fixed; forks equal to the routers), the wall time of an
ansible-playbook run of one quorvik.router.facts task over all of them,
beside the same run of a task that runs `true` through
ansible.builtin.command on the control node (what Ansible itself costs to
run one module for that many hosts: "noop"), and one quorvik-cli snapshot
--format json of one router on its own. Mean of the runs (3; 1 with
--quick, over 1 and 2 routers only, a check that it still runs to its end).
"""

import argparse
import os
import shutil
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--source-dir', default=os.path.dirname(HERE))
    parser.add_argument('--bin-dir', required=True)
    parser.add_argument('--ansible-playbook', default=shutil.which('ansible-playbook') or '')
    parser.add_argument('--quick', action='store_true', help='one short run, no figures to judge')
    parser.add_argument('--runs', type=int, default=3)
    parser.add_argument('--routers', type=int, nargs='*', default=[1, 10, 50])
    parser.add_argument('--pace', choices=['prompt', 'fixed'], default='prompt')
    args = parser.parse_args()
    if not args.ansible_playbook:
        print('skipped: ansible-playbook is not installed (Debian package ansible-core; scripts/deps.sh)')
        return 0
    sys.path.insert(0, os.path.join(args.source_dir, 'ansible', 'ansible_collections', 'quorvik', 'router',
                                    'tests', 'e2e'))
    import fleet_test  # the simulated routers and the environment ansible-playbook runs in

    if args.quick:
        args.runs, args.routers = 1, [1, 2]
    args.source_dir = os.path.abspath(args.source_dir)
    args.bin_dir = os.path.abspath(args.bin_dir)
    print('quorvik.router.facts, %s pace, forks = routers, mean of %d run%s (s)'
          % (args.pace, args.runs, '' if args.runs == 1 else 's'))
    print('| routers | facts playbook | noop playbook | facts minus noop | one quorvik-cli snapshot |')
    print('|---:|---:|---:|---:|---:|')
    for count in args.routers:
        workdir = tempfile.mkdtemp(prefix='quorvik-ansible-bench-')
        try:
            harness = fleet_test.Harness(args, workdir)
            harness.env['QUORVIK_PASSWORD'] = harness.password
            sims = fleet_test.Sims(os.path.join(args.bin_dir, 'quorvik-router-sim'), count, harness.password,
                                   workdir)
            try:
                with open(os.path.join(workdir, 'inventory.yml'), 'w') as out:
                    out.write('routers:\n  hosts:\n')
                    for n, port in enumerate(sims.ports):
                        out.write('    r%02d: {quorvik_connect_to: "127.0.0.1:%s"}\n' % (n + 1, port))
                    out.write('  vars:\n    ansible_connection: local\n'
                              '    ansible_python_interpreter: "{{ ansible_playbook_python }}"\n')
                with open(os.path.join(workdir, 'facts.yml'), 'w') as out:
                    out.write('- hosts: routers\n  gather_facts: false\n  tasks:\n'
                              '    - quorvik.router.facts:\n'
                              '        connect_to: "{{ quorvik_connect_to }}"\n'
                              '        pace: %s\n' % args.pace)
                with open(os.path.join(workdir, 'noop.yml'), 'w') as out:
                    out.write('- hosts: routers\n  gather_facts: false\n  tasks:\n'
                              '    - ansible.builtin.command: "true"\n')
                figures = {}
                for playbook in ('facts.yml', 'noop.yml'):
                    times = []
                    for _ in range(args.runs):
                        started = time.monotonic()
                        harness.run([args.ansible_playbook, '-i', 'inventory.yml', '--forks', str(count),
                                     playbook], playbook)
                        times.append(time.monotonic() - started)
                    figures[playbook] = sum(times) / len(times)
                times = []
                for _ in range(args.runs):
                    started = time.monotonic()
                    harness.run([os.path.join(args.bin_dir, 'quorvik-cli'), '--pace', args.pace,
                                 '--connect-to', '127.0.0.1:' + sims.ports[0], 'snapshot', '--format', 'json',
                                 os.path.join(workdir, 'snapshot.json')], 'quorvik-cli snapshot')
                    times.append(time.monotonic() - started)
                figures['cli'] = sum(times) / len(times)
            finally:
                sims.stop()
        except fleet_test.Failure as failure:
            print('FAILED: %s' % failure)
            return 1
        finally:
            shutil.rmtree(workdir, ignore_errors=True)
        print('| %d | %.2f | %.2f | %.2f | %.3f |' % (
            count, figures['facts.yml'], figures['noop.yml'], figures['facts.yml'] - figures['noop.yml'],
            figures['cli']))
        sys.stdout.flush()
    return 0


if __name__ == '__main__':
    sys.exit(main())
