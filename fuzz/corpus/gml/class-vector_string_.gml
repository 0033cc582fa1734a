graph [
  directed 0
  name "vector<string>"
  node [
    id 0
    p "(&quot;b&quot;, &quot;c d&quot;)"
  ]
  node [
    id 1
  ]
  node [
    id 2
  ]
  node [
    id 3
  ]
  edge [
    source 0
    target 1
    p "(&quot;&quot;)"
  ]
  edge [
    source 1
    target 2
  ]
  edge [
    source 3
    target 0
  ]
]
